#pragma once

#include <string>

// The front ends keep every text in UTF-8, as the library's second family
// speaks it; Windows takes paths and window texts as UTF-16, and plain
// console text is written in the ANSI code page. Conversions that cannot hold a character give '?' there.
std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);
std::string AnsiFromUtf8(const std::string& utf8);
std::string Utf8FromAnsi(const std::string& ansi);
