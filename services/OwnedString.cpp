/*
 * Copies text into new[] arrays and turns such arrays back into strings, releasing them with the
 * matching delete[].
 */
#include "OwnedString.h"

#include <cstring>

char* NewStringCopy(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

char* NewStringCopy(const std::string& text)
{
    // A NUL inside text ends the copy there, because the length is measured again with strlen.
    return NewStringCopy(text.c_str());
}

std::string TakeOwnedString(char* text)
{
    std::string value = text ? text : "";
    delete[] text;
    return value;
}
