#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "Cor7zArchiveEntry.h"

// One entry of 7zr's technical listing ("l -slt"): where its name and its
// modification time lie in the listing text, and what the listing tells of
// it. A field the listing leaves out or leaves empty is told as absent.
struct TechnicalListingEntry {
    size_t nameStart;
    size_t nameLength;
    size_t modifiedStart; // "Modified", 0 long when absent
    size_t modifiedLength;
    e7Z_ARCHIVE_ENTRY_TYPE type;
    bool hasSize;
    unsigned long long size;
    bool hasCrc;
    uint32_t crc;
    bool encrypted;
    // Hidden or system (desktop junk such as Thumbs.db), which the archive
    // leaves out of its entries as the plain listing's reader does.
    bool hiddenOrSystem;
};

// Reads 7zr's technical listing in one pass. Entries come only after the
// last line of ten dashes alone: before it stands the archive's block,
// where a comment, the one value 7zr prints over several lines, may imitate
// anything; after it 7zr prints one "Key = value" line per property, each
// on one line (it writes line breaks in names and entry comments as "_").
// A "Path" line begins an entry, and the key ends at the first " = ", so a
// name holding "=" or " = " stays whole. Lines that are no property are
// skipped.
std::vector<TechnicalListingEntry> ReadSevenZipTechnicalListing(const char* text, size_t length);
