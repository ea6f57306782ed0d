#pragma once

#include <string>

// Appends a whole file to text: in text mode (CR LF read as a line feed) or
// as raw bytes. False when it cannot be opened or a read fails.
bool ReadWholeFile(const char* path, bool textMode, std::string& text);
