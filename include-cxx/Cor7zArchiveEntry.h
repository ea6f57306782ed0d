#pragma once

// C++ for MinGW only: corworks.dll exports these members with mingw-w64's
// C++ names, which no other compiler or language can call; they use the C
// interface of corworks.h.

#include <stdint.h>

#include <string>

#include "CorExport.h"

enum e7Z_ARCHIVE_ENTRY_TYPE {
    e7Z_ENTRY_FILE = 1,
    e7Z_ENTRY_FOLDER = 2
};

// The path is lower-cased once, so that searches with lower-case text ignore
// case.
class Cor7zArchiveEntry {
public:
    COR_API Cor7zArchiveEntry(const char* path, e7Z_ARCHIVE_ENTRY_TYPE type);
    COR_API ~Cor7zArchiveEntry();

    Cor7zArchiveEntry(const Cor7zArchiveEntry&) = delete;
    Cor7zArchiveEntry& operator=(const Cor7zArchiveEntry&) = delete;

    // The lower-cased path (owned by the entry), or null.
    const char* GetPath() const { return mPath; }
    e7Z_ARCHIVE_ENTRY_TYPE GetType() const { return mType; }
    // The text after the last backslash of the path; empty without a path.
    COR_API std::string GetFileName() const;

    // The size and CRC-32 that 7zr's technical listing gave a file; false
    // when it gave none (a folder, an empty file of a 7z, a plain listing).
    bool GetListedCrc(uint32_t& crc, unsigned long long& size) const
    {
        crc = mListedCrc;
        size = mListedSize;
        return mHasListedCrc;
    }
    void SetListedCrc(uint32_t crc, unsigned long long size)
    {
        mListedCrc = crc;
        mListedSize = size;
        mHasListedCrc = true;
    }

private:
    char* mPath = nullptr;
    e7Z_ARCHIVE_ENTRY_TYPE mType;
    bool mHasListedCrc = false;
    uint32_t mListedCrc = 0;
    unsigned long long mListedSize = 0;
};
