/*
 * Computes the parts of a PAK file around the files' bytes, without touching any file. Header and
 * directory derive their offsets from the same sizes, so both need the same entries in the same
 * order as the bytes written between them.
 */
#include "PakLayout.h"

namespace {

void AppendLittleEndian32(std::string& bytes, uint64_t value)
{
    // Lowest byte first; bits above the 32nd are dropped.
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

uint64_t DataSize(const std::vector<PakEntry>& entries)
{
    uint64_t total = 0;
    for (const PakEntry& entry : entries)
        total += entry.size;
    return total;
}

} // namespace

uint64_t PakFileSize(const std::vector<PakEntry>& entries)
{
    return kPakHeaderSize + DataSize(entries) + entries.size() * kPakEntrySize;
}

std::string PakHeader(const std::vector<PakEntry>& entries)
{
    std::string header = "PACK";
    AppendLittleEndian32(header, kPakHeaderSize + DataSize(entries));
    AppendLittleEndian32(header, entries.size() * kPakEntrySize);
    return header;
}

std::string PakDirectory(const std::vector<PakEntry>& entries)
{
    std::string directory;
    directory.reserve(entries.size() * kPakEntrySize);
    // Sizes 100 and 50 give offsets 12 and 112, and the directory starts at 162.
    uint64_t offset = kPakHeaderSize;
    for (const PakEntry& entry : entries) {
        // Cutting before padding keeps each entry at its fixed length.
        std::string name = entry.name.substr(0, kPakLongestName);
        name.resize(kPakNameField, '\0');
        directory += name;
        AppendLittleEndian32(directory, offset);
        AppendLittleEndian32(directory, entry.size);
        offset += entry.size;
    }
    return directory;
}
