#pragma once

#include <string>

// The SHA-256 of a whole file as 64 lower-case hex digits, computed by the
// system's own implementation; "" when the file (an ANSI path) cannot be read.
std::string FileSha256(const std::string& path);

// A SHA-256 as a user may give it: 64 hex digits in either case, lower-cased;
// "" when text is no such digest.
std::string NormalisedSha256(const std::string& text);
