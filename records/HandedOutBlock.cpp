/*
 * Releases the lists and single blocks given to callers. Each one is a char array, and the strings
 * a list points to go first, while the list can still be read.
 */
#include "HandedOutBlock.h"

#include "corworks.h"

void ReleaseHandedOutBlock(void* block)
{
    delete[] static_cast<char*>(block);
}

void FreeCorLineList(char** lines)
{
    if (!lines)
        return;
    for (char** line = lines; *line; ++line)
        ReleaseHandedOutBlock(*line);
    ReleaseHandedOutBlock(lines);
}

void FreeCorMapList(InstalledMapRecord* maps, int count)
{
    if (!maps)
        return;
    for (int i = 0; i < count; ++i)
        ReleaseHandedOutBlock(maps[i].mapName);
    ReleaseHandedOutBlock(maps);
}

void FreeCorInstalledFile(void** block)
{
    if (!block || !*block)
        return;
    ReleaseHandedOutBlock(*block);
    *block = nullptr;
}
