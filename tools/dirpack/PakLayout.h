#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The PAK file of the Quake and GoldSrc engines: a 12-byte header (the magic
// "PACK", the directory's offset and its length in bytes), the files' bytes
// one after another, then the directory, one 64-byte entry per file: a
// 56-byte NUL-padded name with forward slashes, the file's offset and its
// size. Every number is a 32-bit little-endian integer, read by the engines
// as signed, so a whole PAK file stays below 2 GiB.

constexpr size_t kPakHeaderSize = 12;
constexpr size_t kPakEntrySize = 64;
constexpr size_t kPakNameField = 56;
// The name field keeps one NUL at its end.
constexpr size_t kPakLongestName = kPakNameField - 1;
constexpr uint64_t kPakLargestFile = 0x7FFFFFFF;

struct PakEntry {
    std::string name; // relative path with forward slashes
    uint64_t size;
};

// The size of the PAK file that holds entries, header and directory included.
uint64_t PakFileSize(const std::vector<PakEntry>& entries);

// The header and the directory for entries whose bytes follow the header in
// the order given. Both assume names of at most kPakLongestName characters
// and a PakFileSize of at most kPakLargestFile.
std::string PakHeader(const std::vector<PakEntry>& entries);
std::string PakDirectory(const std::vector<PakEntry>& entries);
