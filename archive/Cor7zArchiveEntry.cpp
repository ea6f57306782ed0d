/*
 * Keeps an entry's own copy of its path with ASCII letters lower-cased, so that other code can
 * match paths byte by byte, and cuts the file name from it on request.
 */
#include "Cor7zArchiveEntry.h"

#include <cstring>

#include "EntryPath.h"
#include "OwnedString.h"

Cor7zArchiveEntry::Cor7zArchiveEntry(const char* entryPath, e7Z_ARCHIVE_ENTRY_TYPE entryType)
    : mPath(entryPath ? NewStringCopy(entryPath) : nullptr), mType(entryType)
{
    if (!mPath)
        return;
    // ASCII only: bytes of the system code page above 127 keep their case.
    for (char* c = mPath; *c; ++c)
        *c = AsciiLower(*c);
}

Cor7zArchiveEntry::~Cor7zArchiveEntry()
{
    delete[] mPath;
}

std::string Cor7zArchiveEntry::GetFileName() const
{
    if (!mPath)
        return std::string();
    // "maps\a.bsp" gives "a.bsp".
    const char* lastSeparator = std::strrchr(mPath, '\\');
    return lastSeparator ? std::string(lastSeparator + 1) : std::string(mPath);
}
