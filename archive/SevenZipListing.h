#pragma once

#include <stddef.h>

#include <vector>

#include "Cor7zArchiveEntry.h"

// One entry of a 7zr listing: where its name lies in the listing text (the
// name runs to the end of its line, without the line break).
struct ListingEntry {
    size_t nameStart;
    size_t nameLength;
    e7Z_ARCHIVE_ENTRY_TYPE type;
};

// Reads 7zr's "l" listing in one pass. Entries come only from the entry
// table: the lines between the dashed separator line that follows the column
// titles and the next separator line, each field read at the columns that
// the separator gives. So the archive's comment, printed before the table,
// yields nothing, and a name that begins with digits or blanks stays whole.
// A comment can imitate a whole table; 7zr prints the archive's own table
// last, so the last table counts. Hidden and system entries (desktop junk
// such as Thumbs.db) are left out.
std::vector<ListingEntry> ReadSevenZipListing(const char* text, size_t length);
