#pragma once

#include <string>

// Writes an 8-bit text as UTF-16 little-endian with a byte-order mark, each
// byte widened as it is (the localisation files the engine reads), replacing
// the file. Line feeds stay single. @return false when it was not written whole.
bool WriteUtf16File(const std::string& path, const std::string& text);
