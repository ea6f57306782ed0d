#pragma once

#include <string>

// The second family speaks UTF-8; the library names files in the ANSI code
// page. These convert at the boundary, and refuse rather than guess: a
// character without a place of its own in the code page would name another
// file.

// utf8 as the ANSI code page holds it; false (ansi unchanged) for invalid
// UTF-8 or a character the code page cannot hold.
bool Utf8ToAnsi(const char* utf8, std::string& ansi);

// The same for an argument of a call: null stays "" and passes; a refused
// text becomes the cause COR_NOT_IN_CODE_PAGE of the call, with the text as
// its subject.
bool ArgumentToAnsi(const char* utf8, std::string& ansi);

// ANSI text (names and paths the library read or made) in UTF-8.
std::string AnsiToUtf8(const std::string& ansi);

// The cause that a function below the second family left for the call, its
// subject (ANSI there) now in UTF-8; 0 when it left none.
int InnerCauseInUtf8();
