#pragma once

#include <string>

// The first line of the archive's record in the user folder "common"; empty
// without one.
std::string GetInstalledFolderForArchive(const char* installedName);
