#pragma once

#include "CorExport.h"

// The temporary files and folder commands of the record functions. Every
// command is a "cmd /c" line with the path in double quotes; a path that
// holds a double quote itself (which no Windows file name does) could end
// the quoting and add commands of its own, so it is refused and nothing runs.

// The temporary folder joined with name, as a new char array; null when there
// is no temporary folder or name is null.
COR_API char* GetTempFilePath(const char* name);

// Runs "cmd /c dir /B" of folder into the file listPath and waits for it.
// Returns the command's exit status; -1 for a null or refused argument.
COR_API int ListFolderToFile(const char* folder, const char* listPath);

// Runs format (a command line holding one "%s") filled with path; waits for
// its end when wait is non-zero. Returns what CorOSServices::RunCommand
// returns; -1 for a null or refused argument.
COR_API int RunPathCommand(const char* format, const char* path, int wait);
