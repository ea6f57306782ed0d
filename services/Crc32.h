#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

// CRC-32 as zip and 7-Zip compute it (reflected polynomial 0xEDB88320,
// initial value and final XOR all ones), so that a sum the library records
// can be compared with what 7-Zip lists for an entry.

// The CRC-32 of size bytes; previous continues the sum of the bytes before
// them (0 starts a new one).
uint32_t Crc32(const void* data, size_t size, uint32_t previous = 0);

// The CRC-32 and size of a whole file, read in-process. False when it cannot
// be opened or a read fails; crc and size are then unchanged.
bool FileCrc32(const std::string& path, uint32_t& crc, unsigned long long& size);
