#pragma once

// Small rules about paths inside archives, shared by the archive classes.

#include <string>
#include <string_view>

#include "AsciiCase.h"

inline bool IsEntrySeparator(char c)
{
    return c == '\\' || c == '/';
}

// True when an entry path, joined to a folder, names exactly the file that
// 7zr extracted for it, below that folder: every component is a Windows file
// name as written (IsWindowsFileName: no root, drive, "..", wildcard, or name
// that 7zr must rename on extraction).
bool IsWindowsEntryPath(const char* path);
// True for a Windows entry path that can also stand in a command line
// (IsCommandLineSafe).
bool IsSafeEntryPath(const char* path);
