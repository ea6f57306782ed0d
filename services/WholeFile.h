#pragma once

#include <string>

// Appends a whole file to text: in text mode (CR LF read as a line feed) or
// as raw bytes. False when it cannot be opened or a read fails.
bool ReadWholeFile(const char* path, bool textMode, std::string& text);

// Writes text to a file in text mode (each line feed stored as CR LF),
// replacing the file, or appending to it. False when the file cannot be
// opened or written.
bool WriteWholeTextFile(const std::string& path, const std::string& text);
bool AppendToTextFile(const std::string& path, const std::string& text);
