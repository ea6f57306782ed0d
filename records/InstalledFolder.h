#pragma once

#include <string>

// The first line of the installation's records, the folder it filled: read
// in the user folder "common" first, then in every other user folder; empty
// when no user has installed it.
std::string GetInstalledFolderForArchive(const char* installedName);
