/*
 * Builds a whole zip archive in memory and writes it in one go. WriteStoredZip makes one pass over
 * the entries, appending each local header and its data to the archive while collecting the
 * central records in a second string, since these must follow all the data. The end records come
 * last because they give the central directory's place and size.
 */
#include "ZipWriter.h"

#include <cstdint>

#include "TestFiles.h"

namespace {

const uint32_t kArchiveAttribute = 0x20;
const uint32_t kFolderAttribute = 0x10;
const uint16_t kVersion = 20;         // 2.0, made on MS-DOS: external attributes are DOS flags
const uint16_t kZip64Version = 45;
const uint16_t kDosTime = 12 << 11;   // 12:00
// DOS date: years since 1980 from bit 9, month from bit 5, day below, here 17 May 2024.
const uint16_t kDosDate = ((2024 - 1980) << 9) | (5 << 5) | 17;

uint32_t Crc32(const std::string& bytes)
{
    static uint32_t table[256];
    // table[0] is zero even when filled, so table[1] tells whether the table has been built.
    if (!table[1])
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t crc = i;
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is applied only when a one is shifted out.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            table[i] = crc;
        }
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
        crc = (crc >> 8) ^ table[(crc ^ byte) & 0xFF];
    return ~crc;
}

void Put(std::string& out, uint64_t value, int bytes)
{
    // Low byte first: 0x04034b50 goes out as 50 4B 03 04.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The fields that the local header and the central record share, from the
// version needed to the name length.
std::string CommonFields(const FixtureItem& entry, const std::string& data)
{
    std::string fields;
    Put(fields, kVersion, 2);
    Put(fields, 0, 2); // flags
    Put(fields, 0, 2); // stored
    Put(fields, kDosTime, 2);
    Put(fields, kDosDate, 2);
    Put(fields, Crc32(data), 4);
    Put(fields, data.size(), 4);
    Put(fields, data.size(), 4);
    Put(fields, entry.path.size(), 2);
    Put(fields, 0, 2); // extra length
    return fields;
}

} // namespace

void WriteStoredZip(const std::string& archive, const std::vector<FixtureItem>& entries)
{
    std::string bytes;
    std::string directory;
    for (const FixtureItem& entry : entries) {
        const std::string data = entry.isFolder ? std::string() : entry.content;
        const std::string common = CommonFields(entry, data);
        const uint64_t offset = bytes.size();
        Put(bytes, 0x04034b50, 4);
        bytes += common + entry.path + data;

        Put(directory, 0x02014b50, 4);
        Put(directory, kVersion, 2); // made by
        directory += common;
        Put(directory, 0, 2); // comment length
        Put(directory, 0, 2); // disk
        Put(directory, 0, 2); // internal attributes
        Put(directory, entry.isFolder ? kFolderAttribute : kArchiveAttribute, 4);
        Put(directory, offset, 4);
        directory += entry.path;
    }
    const uint64_t directoryOffset = bytes.size();
    bytes += directory;
    const uint64_t count = entries.size();
    const bool zip64 = count > 0xFFFF;
    if (zip64) {
        const uint64_t recordOffset = bytes.size();
        Put(bytes, 0x06064b50, 4);
        // The signature and this field are not counted: 56 bytes in all less 12.
        Put(bytes, 44, 8); // size of the rest of the record
        Put(bytes, kZip64Version, 2);
        Put(bytes, kZip64Version, 2);
        Put(bytes, 0, 4);
        Put(bytes, 0, 4);
        Put(bytes, count, 8);
        Put(bytes, count, 8);
        Put(bytes, directory.size(), 8);
        Put(bytes, directoryOffset, 8);
        Put(bytes, 0x07064b50, 4); // locator
        Put(bytes, 0, 4);
        Put(bytes, recordOffset, 8);
        Put(bytes, 1, 4);
    }
    Put(bytes, 0x06054b50, 4);
    Put(bytes, 0, 2);
    Put(bytes, 0, 2);
    // 0xFFFF in the 16-bit counts sends readers to the Zip64 record for the real number, such as
    // 70,000.
    Put(bytes, zip64 ? 0xFFFF : count, 2);
    Put(bytes, zip64 ? 0xFFFF : count, 2);
    Put(bytes, directory.size(), 4);
    Put(bytes, directoryOffset, 4);
    Put(bytes, 0, 2); // comment length
    WriteTextFile(archive, bytes);
}
