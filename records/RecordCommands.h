#pragma once

// The temporary files and folder commands of the record functions. Paths
// pass IsCommandLineSafe (CommandLine.h); a refused one runs nothing.

// The temporary folder joined with name, as a new char array; null when there
// is no temporary folder or name is null.
char* GetTempFilePath(const char* name);

// Runs "cmd /c dir /B" of folder into the file listPath and waits for it.
// Returns the command's exit status; -1 for a null or refused argument.
int ListFolderToFile(const char* folder, const char* listPath);

// Runs format (a command line holding one "%s") filled with path; waits for
// its end when wait is non-zero. Returns what CorOSServices::RunCommand
// returns; -1 for a null or refused argument.
int RunPathCommand(const char* format, const char* path, int wait);
