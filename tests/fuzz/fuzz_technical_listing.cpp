// 7zr's technical-listing reader on arbitrary text: every entry's name is a
// non-empty rest of one "Path = " line, in input order, its time the rest of
// a later line of the same entry, and what it reports is consistent.
#include <cstring>

#include "FuzzInput.h"
#include "SevenZipTechnicalListing.h"

namespace {

// A value runs to the end of its line, before any CR of a CR LF.
bool IsRestOfALine(const char* text, size_t size, size_t start, size_t length)
{
    if (start > size || length > size - start || std::memchr(text + start, '\n', length))
        return false;
    const size_t end = start + length;
    return end == size || text[end] == '\n' || (text[end] == '\r' && (end + 1 == size || text[end + 1] == '\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const std::vector<TechnicalListingEntry> entries = ReadSevenZipTechnicalListing(text, size);
    static const char kPath[] = "Path = ";
    const size_t pathLength = sizeof kPath - 1;
    size_t previousEnd = 0;
    for (const TechnicalListingEntry& entry : entries) {
        FUZZ_CHECK(entry.nameLength > 0);
        FUZZ_CHECK(entry.nameStart >= previousEnd + pathLength);
        FUZZ_CHECK(IsRestOfALine(text, size, entry.nameStart, entry.nameLength));
        // "Path = " opens the line the name stands on.
        const size_t lineStart = entry.nameStart - pathLength;
        FUZZ_CHECK(std::memcmp(text + lineStart, kPath, pathLength) == 0);
        FUZZ_CHECK(lineStart == 0 || text[lineStart - 1] == '\n');
        FUZZ_CHECK(entry.type == e7Z_ENTRY_FILE || entry.type == e7Z_ENTRY_FOLDER);
        if (entry.modifiedLength > 0) {
            FUZZ_CHECK(entry.modifiedStart > entry.nameStart + entry.nameLength);
            FUZZ_CHECK(IsRestOfALine(text, size, entry.modifiedStart, entry.modifiedLength));
        }
        previousEnd = entry.modifiedLength > 0 ? entry.modifiedStart : entry.nameStart + entry.nameLength;
    }
    return 0;
}
