#pragma once

#include <string>

#include "CodePageText.h"

// The front ends keep every text in UTF-8, as the library's second family
// speaks it; Windows takes paths and window texts as UTF-16, and plain
// console text is written in the ANSI code page. A character that code page
// cannot hold never becomes a lookalike there: "ł" as "l" would name another
// file. A std::string holds UTF-8, a std::wstring UTF-16, and text in the
// code page is an AnsiText.

std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);
// For reading: what the code page cannot hold shows as '?'.
AnsiText AnsiFromUtf8(const std::string& utf8);
// For a name handed to a call that takes the ANSI code page: false (ansi
// unchanged) when the code page cannot hold it, so that the front end says
// so instead of acting on another name.
bool AnsiNameFromUtf8(const std::string& utf8, AnsiText& ansi);
std::string Utf8FromAnsi(const AnsiText& ansi);
