#include "Crc32.h"

#include <array>
#include <cstdio>

namespace {

// Eight tables of 256: table[k][b] is the CRC of byte b followed by k zero
// bytes, so that eight bytes are folded in with eight lookups at once
// (about six times as fast as a byte at a time: placed files are read whole).
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

CrcTables MakeCrcTables()
{
    CrcTables tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        tables[0][byte] = value;
    }
    for (uint32_t byte = 0; byte < 256; ++byte)
        for (size_t k = 1; k < tables.size(); ++k)
            tables[k][byte] = (tables[k - 1][byte] >> 8) ^ tables[0][tables[k - 1][byte] & 0xFF];
    return tables;
}

} // namespace

uint32_t Crc32(const void* data, size_t size, uint32_t previous)
{
    static const CrcTables tables = MakeCrcTables();
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t crc = ~previous;
    for (; size >= 8; size -= 8, bytes += 8) {
        const uint32_t low = crc ^ (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                    uint32_t(bytes[3]) << 24);
        crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^
              tables[4][low >> 24] ^ tables[3][bytes[4]] ^ tables[2][bytes[5]] ^ tables[1][bytes[6]] ^
              tables[0][bytes[7]];
    }
    for (; size > 0; --size, ++bytes)
        crc = tables[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

bool FileCrc32(const std::string& path, uint32_t& crc, unsigned long long& size)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char block[65536];
    uint32_t sum = 0;
    unsigned long long total = 0;
    size_t read = 0;
    while ((read = std::fread(block, 1, sizeof block, file)) > 0) {
        sum = Crc32(block, read, sum);
        total += read;
    }
    const bool complete = !std::ferror(file);
    std::fclose(file);
    if (complete) {
        crc = sum;
        size = total;
    }
    return complete;
}
