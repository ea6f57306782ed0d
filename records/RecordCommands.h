#pragma once

// Paths pass IsCommandLineSafe (CommandLine.h); a refused one runs nothing.

// The temporary folder joined with name, as a new char array; null when there
// is no temporary folder or name is null.
char* GetTempFilePath(const char* name);

// "cmd /c dir /B" of folder into the file listPath. The exit status, or
// kCommandRefused for a null or refused argument.
int ListFolderToFile(const char* folder, const char* listPath);
