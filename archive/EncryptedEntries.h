#pragma once

#include <string>

// True when 7zr's technical listing (-slt) of the archive shows an encrypted
// entry. Asked before extracting an archive without a password: 7zr would
// extract everything else first and fail only at the locked entries.
bool HasEncryptedEntries(const std::string& archivePath);
