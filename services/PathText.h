#pragma once

#include <string>

// Value forms of the CorOSServices path operations, for code that keeps its
// paths as std::string.

// folder joined with name by MakePath; "" when either is null.
std::string JoinPath(const char* folder, const char* name);
// The text before the last backslash; "" when there is none.
std::string FolderPartOf(const char* path);
// The text after the last backslash (all of it when there is none).
std::string FileNameOf(const char* path);
