#pragma once

#include <string>
#include <vector>

// The lines of text without their line feeds; a final line feed ends the
// last line and starts no empty one.
std::vector<std::string> LinesOfText(const std::string& text);

// The bytes of a text file as text mode would read them, every CR LF a line
// feed, but with every other byte kept: text mode would also end the text at
// the first 0x1A, and lose whatever follows it.
std::string TextOfFileBytes(const std::string& bytes);

// Reads a whole file as TextOfFileBytes gives it. False when it cannot be
// opened.
bool ReadTextFile(const char* path, std::string& text);

// The null-terminated line list in *lines, and its count, as the front end's
// line reader with its 260-character buffer sees the text: a final line
// break gives a final empty line, and an overlong line is cut to 259
// characters and ends the list.
int NewLineList(const std::string& text, char*** lines);
