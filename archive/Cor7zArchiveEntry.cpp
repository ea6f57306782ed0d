#include "Cor7zArchiveEntry.h"

#include <cstring>

#include "EntryPath.h"
#include "OwnedString.h"

Cor7zArchiveEntry::Cor7zArchiveEntry(const char* entryPath, e7Z_ARCHIVE_ENTRY_TYPE entryType)
    : path(entryPath ? NewStringCopy(entryPath) : nullptr), type(entryType)
{
    if (!path)
        return;
    // ASCII only: bytes of the system code page above 127 keep their case.
    for (char* c = path; *c; ++c)
        *c = AsciiLower(*c);
}

Cor7zArchiveEntry::~Cor7zArchiveEntry()
{
    delete[] path;
}

std::string Cor7zArchiveEntry::GetFileName() const
{
    if (!path)
        return std::string();
    const char* lastSeparator = std::strrchr(path, '\\');
    return lastSeparator ? std::string(lastSeparator + 1) : std::string(path);
}
