#pragma once

#include <string>

// The files cor itself looks at, by UTF-8 paths.

// The absolute form of a path given on the command line.
std::string FullPath(const std::string& path);
bool IsExistingFile(const std::string& path);
bool IsExistingFolder(const std::string& path);
// The size of the file in bytes; -1 when there is none.
long long FileSize(const std::string& path);
void RemoveFile(const std::string& path);
// Makes the folder and those above it that are missing; false when it is
// still no folder.
bool MakeFolders(const std::string& folder);
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder of cor.exe.
std::string ProgramFolder();
