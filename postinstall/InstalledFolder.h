#pragma once

#include <string>

// The folder into which an archive was installed, as the first line of its
// record file in the user folder "common" holds it (cut to 1022 characters).
// Empty when the name is missing or no plain folder name, or when there is
// no such record.
std::string GetInstalledFolderForArchive(const char* installedName);
