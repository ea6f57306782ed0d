#include "RemovalCommands.h"

#include <windows.h>

#include "RecordCommands.h"

namespace {

bool IsFolder(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

bool RunFileDeletion(const char* file, bool wait)
{
    if (!file || IsFolder(file))
        return false;
    RunPathCommand("cmd /c del /F /Q \"%s\"", file, wait ? 1 : 0);
    return true;
}

void StartFolderRemoval(const char* folder)
{
    RunPathCommand("cmd /c rmdir /Q /S \"%s\"", folder, 0);
}
