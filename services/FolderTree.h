#pragma once

#include <string>

// Questions about folders on disk that the copy commands do not answer
// truthfully: copy turns a missing target folder into a file (or overwrites
// a file of that name), Wine's xcopy never ends when it cannot create its
// target, and exits 0 when a file blocks a folder below it.

// True when path names an existing folder.
bool IsExistingFolder(const std::string& path);

// True when path names an existing file, not a folder.
bool IsExistingFile(const std::string& path);

// True when every folder below source can stand at its place below target:
// no file there already holds its name.
bool CanTakeFoldersOf(const std::string& target, const std::string& source);
