#pragma once

#include <string>

// Console programs (7zr's listing) write in the OEM code page, while
// the library's file calls take the ANSI code page: café is 0x82 in one and
// 0xE9 in the other. Converts text from the first to the second in place. A
// character that the ANSI code page cannot hold becomes '?', which no file
// or folder name may contain, so such a name is refused wherever it is used
// instead of naming another file.
void ConsoleTextToAnsi(std::string& text);
