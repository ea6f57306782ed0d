/*
 * Puts a path in quotes into a cmd line that deletes one file or one folder tree, through
 * RunPathCommand.
 */
#include "RemovalCommands.h"

#include "FolderTree.h"
#include "RecordCommands.h"

bool RunFileDeletion(const char* file, bool wait)
{
    if (!file || IsExistingFolder(file))
        return false;
    RunPathCommand("cmd /c del /F /Q \"%s\"", file, wait ? 1 : 0);
    return true;
}

void StartFolderRemoval(const char* folder)
{
    RunPathCommand("cmd /c rmdir /Q /S \"%s\"", folder, 0);
}
