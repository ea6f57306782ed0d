#pragma once

#include <string>
#include <vector>

// What cor says when an install or a download failed: the cause the library
// returned (and CorLastStatus's subject) in words that say what to do, after
// which cor exits with the status returned here (eEXIT_INTERRUPTED when the
// user stopped it). listedBefore: the user's installations before the install.
int FailedInstall(int status, const std::string& archive, const std::string& user,
                  const std::vector<std::string>& listedBefore);
int FailedDownload(int status, const std::string& url, const std::string& file);

// The names of the user's installations.
std::vector<std::string> InstalledNames(const std::string& user);
