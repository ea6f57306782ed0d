#pragma once

#include <string>

// Steam writes its files in UTF-8 and Windows names files in UTF-16, while
// the library's interface speaks the 8-bit ANSI code page.

// The UTF-16 form of UTF-8 text; "" when the text is not valid UTF-8.
std::wstring WideFromUtf8(const std::string& utf8);

// The text in the ANSI code page; "" when the code page cannot hold it.
std::string AnsiFromWide(const std::wstring& text);

// An ANSI path that opens what the path names: the path itself, else the
// short (8.3) form of its longest existing part followed by the rest, else
// "" when neither fits the ANSI code page.
std::string AnsiPathFromWide(const std::wstring& path);
