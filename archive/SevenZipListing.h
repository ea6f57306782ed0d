#pragma once

#include "Cor7zArchiveEntry.h"

// Reads one line of 7zr's "l" listing (without its line break). For a file or
// folder line it returns where the entry's name begins (the name runs to the
// end of the line) and stores the entry's kind; every other line (banner,
// header block, column titles, separators, totals) and every hidden or
// system entry gives null.
const char* ParseListingLine(const char* line, e7Z_ARCHIVE_ENTRY_TYPE* type);
