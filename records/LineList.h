#pragma once

#include <string>

// Reads a whole file in text mode (CR LF comes back as a line feed). False
// when it cannot be opened.
bool ReadTextFile(const char* path, std::string& text);

// Cuts text into a handed-out line list as a line reader with a buffer of 260
// characters sees it: one entry per line break plus one (a final line break
// gives a final empty entry), each without its line break. A line of 260
// characters or more ends the list with its first 259 characters. Stores the
// null-terminated array in *lines and returns the count.
int NewLineList(const std::string& text, char*** lines);
