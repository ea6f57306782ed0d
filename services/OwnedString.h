#pragma once

#include <string>

// Owned strings cross function boundaries as char arrays made with new[].
char* NewStringCopy(const char* text);
char* NewStringCopy(const std::string& text);

// Takes an owned array back as a value and releases it (null gives "").
std::string TakeOwnedString(char* text);
