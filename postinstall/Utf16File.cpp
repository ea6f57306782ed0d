/*
 * Builds the whole file in memory and writes it in one call; "Hi" becomes the six bytes FF FE 48
 * 00 69 00.
 */
#include "Utf16File.h"

#include <cstdio>
#include <vector>

bool WriteUtf16File(const std::string& path, const std::string& text)
{
    std::vector<char> bytes = {'\xFF', '\xFE'};
    bytes.reserve(2 + 2 * text.size());
    for (char character : text) {
        bytes.push_back(character);
        bytes.push_back('\0');
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Closing comes first, so the file is closed even after a short write, and a failed final
    // flush counts as failure.
    return std::fclose(out) == 0 && written;
}
