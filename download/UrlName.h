#pragma once

#include <string>

// The file name of a path or address: the part after its last backslash or
// slash (the whole text without one).
std::string FileNameOf(const std::string& path);

// True for an http:// or https:// address (scheme in any letter case).
bool IsWebAddress(const std::string& text);

// The file name a web address names: the last segment of its path,
// percent-decoded, without query or fragment. "" when that is no plain
// Windows file name (an empty segment, a decoded "/" or "\", a control
// character, a device name, a character beyond ASCII), so that an
// address can never name a file outside the download folder.
std::string FileNameFromWebAddress(const std::string& address);
