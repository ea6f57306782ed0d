#pragma once

#include <string>

// True for an http:// or https:// address, the scheme in any letter case.
bool IsWebAddress(const std::string& text);

// The file name a download from the address gets: the last segment of its
// path, percent-decoded, without query or fragment. "" when that is no plain
// file name (empty, a dot name, a separator, a character Windows refuses in
// names, anything beyond ASCII), so no address can name a file outside the
// download folder.
std::string FileNameOfAddress(const std::string& address);
