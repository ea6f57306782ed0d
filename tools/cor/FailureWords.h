#pragma once

#include <string>

// What cor says when an install or a download failed: the cause the library
// returned (and CorLastStatus's subject) in words that say what to do, after
// which cor exits with the status returned here (eEXIT_INTERRUPTED when the
// user stopped it). installed: the name the library handed back, "" for none.
int FailedInstall(int status, const std::string& archive, const std::string& user, const std::string& installed);
int FailedDownload(int status, const std::string& url, const std::string& file);
