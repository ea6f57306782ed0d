#pragma once

#include <string>

// Strings that cross a function boundary as owned char arrays are made with
// new[] and released with delete[]; these helpers make such copies.
char* NewStringCopy(const char* text);
char* NewStringCopy(const std::string& text);

// Takes an owned array back as a value and releases it (null gives "").
std::string TakeOwnedString(char* text);
