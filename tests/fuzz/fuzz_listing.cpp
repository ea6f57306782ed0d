// 7zr's listing parser on arbitrary text: every entry it returns is a
// non-empty piece of one line of the input, in input order.
#include <cstring>

#include "FuzzInput.h"
#include "SevenZipListing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const std::vector<ListingEntry> entries = ReadSevenZipListing(text, size);
    size_t previousEnd = 0;
    for (const ListingEntry& entry : entries) {
        FUZZ_CHECK(entry.nameLength > 0);
        FUZZ_CHECK(entry.nameStart >= previousEnd && entry.nameStart <= size);
        FUZZ_CHECK(entry.nameLength <= size - entry.nameStart);
        FUZZ_CHECK(!std::memchr(text + entry.nameStart, '\n', entry.nameLength));
        FUZZ_CHECK(entry.type == e7Z_ENTRY_FILE || entry.type == e7Z_ENTRY_FOLDER);
        // The name runs to the end of its line, before any CR of a CR LF.
        const size_t end = entry.nameStart + entry.nameLength;
        FUZZ_CHECK(end == size || text[end] == '\n' || (text[end] == '\r' && (end + 1 == size || text[end + 1] == '\n')));
        previousEnd = end;
    }
    return 0;
}
