/*
 * Copies strings into new[] char arrays and releases such blocks, freeing the strings of a list
 * before the array that points to them.
 */
#include "OwnedString.h"

#include <cstring>

#include "corworks.h"

char* NewStringCopy(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

char* NewStringCopy(const std::string& text)
{
    return NewStringCopy(text.c_str());
}

std::string TakeOwnedString(char* text)
{
    std::string value = text ? text : "";
    delete[] text;
    return value;
}

std::vector<std::string> TakeOwnedStrings(char** texts, int count)
{
    std::vector<std::string> values;
    // Testing texts here lets a null array come with any count.
    for (int i = 0; texts && i < count; ++i)
        values.push_back(TakeOwnedString(texts[i]));
    delete[] texts;
    return values;
}

void ReleaseHandedOutBlock(void* block)
{
    delete[] static_cast<char*>(block);
}

void FreeCorLineList(char** lines)
{
    if (!lines)
        return;
    // The list has no count: a null pointer marks its end.
    for (char** line = lines; *line; ++line)
        ReleaseHandedOutBlock(*line);
    ReleaseHandedOutBlock(lines);
}

void FreeCorMapList(InstalledMapRecord* maps, int count)
{
    if (!maps)
        return;
    // The names go first, since their pointers lie inside the block released last.
    for (int i = 0; i < count; ++i)
        ReleaseHandedOutBlock(maps[i].mapName);
    ReleaseHandedOutBlock(maps);
}

void FreeCorInstalledFile(void** block)
{
    if (!block || !*block)
        return;
    // The caller's pointer is cleared afterwards, so a second call does nothing.
    ReleaseHandedOutBlock(*block);
    *block = nullptr;
}
