#include "Crc32.h"

#include <array>
#include <cstdio>

namespace {

std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[byte] = value;
    }
    return table;
}

} // namespace

uint32_t Crc32(const void* data, size_t size, uint32_t previous)
{
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t crc = ~previous;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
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
