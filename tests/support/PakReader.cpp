/*
 * Loads the whole file and checks it from the outside in: the 12-byte header, the directory it
 * points to, then each 64-byte entry, whose byte range is copied into a member. The first mismatch
 * ends the reading with a reason in why; members read before it stay in the list.
 */
#include "PakReader.h"

#include <cstdint>
#include <cstring>

#include "TestFiles.h"

namespace {

uint32_t LittleEndian32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    // Goes from the last byte to the first: 0C 01 00 00 gives 0x10C, or 268. The cast stops bytes
    // above 127 from being sign-extended.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

bool ReadPakMembers(const std::string& pakPath, std::vector<PakMember>& members, std::string& why)
{
    members.clear();
    if (!PathExists(pakPath)) {
        why = "no file";
        return false;
    }
    const std::string pak = ReadFileBytes(pakPath);
    if (pak.size() < 12 || pak.compare(0, 4, "PACK") != 0) {
        why = "no PACK header";
        return false;
    }
    // Held in 64 bits so that sums of two 32-bit fields cannot wrap past the checks.
    const uint64_t directoryOffset = LittleEndian32(pak, 4);
    const uint64_t directoryLength = LittleEndian32(pak, 8);
    if (directoryLength % 64 != 0 || directoryOffset + directoryLength != pak.size()) {
        why = "directory does not end the file";
        return false;
    }
    for (uint64_t entry = directoryOffset; entry < directoryOffset + directoryLength; entry += 64) {
        const std::string nameField = pak.substr(entry, 56);
        const size_t end = nameField.find('\0');
        const uint64_t offset = LittleEndian32(pak, entry + 56);
        const uint64_t size = LittleEndian32(pak, entry + 60);
        if (end == std::string::npos || nameField.find_first_not_of('\0', end) != std::string::npos) {
            why = "name not NUL-padded";
            return false;
        }
        if (offset < 12 || offset + size > directoryOffset) {
            why = "file bytes outside the data area";
            return false;
        }
        members.push_back({nameField.substr(0, end), pak.substr(offset, size)});
    }
    return true;
}
