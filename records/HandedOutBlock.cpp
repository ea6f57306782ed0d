#include "HandedOutBlock.h"

#include "corworks.h"

void ReleaseHandedOutBlock(void* block)
{
    delete[] static_cast<char*>(block);
}

void ReleaseLineList(char** lines)
{
    if (!lines)
        return;
    for (char** line = lines; *line; ++line)
        ReleaseHandedOutBlock(*line);
    ReleaseHandedOutBlock(lines);
}

void FreeCorInstalledFile(void** block)
{
    if (!block || !*block)
        return;
    ReleaseHandedOutBlock(*block);
    *block = nullptr;
}
