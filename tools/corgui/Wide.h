#pragma once

#include <string>

// The library speaks UTF-8, the window UTF-16.
std::wstring Widened(const std::string& utf8);
std::string Narrowed(const std::wstring& wide);
