#pragma once

// Small rules about paths inside archives, shared by the archive classes.

bool IsEntrySeparator(char c);
char AsciiLower(char c);

// True when an entry path, joined to a folder, stays below that folder (no
// root, drive or ".." component) and can stand in a command line
// (IsCommandLineSafe).
bool IsSafeEntryPath(const char* path);
