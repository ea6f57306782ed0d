#pragma once

#include <string>

// What cor says when an install or a download failed: the cause the library
// tells (CorLastStatus) in words that say what to do, after which cor exits
// with the status returned here (eEXIT_INTERRUPTED when the user stopped it).
int FailedInstall(int status, const std::string& archive, const std::string& user);
int FailedDownload(int status, long httpStatus, const std::string& url, const std::string& file);
