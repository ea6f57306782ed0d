#pragma once

// Letter case the way Windows compares names in the install-data tree and in
// archives: ASCII letters only, whatever the locale, so that a comparison
// gives the same answer on every machine.

#include <algorithm>
#include <string>
#include <string_view>

inline char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A copy with the ASCII letters lowered, as entry paths are stored: for
// comparing paths that Windows compares without regard to case.
inline std::string AsciiLowerCased(std::string text)
{
    for (char& c : text)
        c = AsciiLower(c);
    return text;
}

// True when text ends with suffix, ASCII letters in any case; suffix is
// given in lower case (".bsp").
inline bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    const size_t start = text.size() - suffix.size();
    for (size_t i = 0; i < suffix.size(); ++i)
        if (AsciiLower(text[start + i]) != suffix[i])
            return false;
    return true;
}

// True when both texts are the same, ASCII letters in any case.
inline bool EqualsIgnoringCase(std::string_view first, std::string_view second)
{
    if (first.size() != second.size())
        return false;
    for (size_t i = 0; i < first.size(); ++i)
        if (AsciiLower(first[i]) != AsciiLower(second[i]))
            return false;
    return true;
}

// True when text begins with prefix, ASCII letters in any case.
inline bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// True when text holds nothing beyond ASCII, which every code page reads alike.
inline bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// True when first comes before second in name order: ASCII letters in any
// case as their lower case, every other byte by its value.
inline bool IsBeforeIgnoringCase(std::string_view first, std::string_view second)
{
    return std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end(), [](char a, char b) {
        return static_cast<unsigned char>(AsciiLower(a)) < static_cast<unsigned char>(AsciiLower(b));
    });
}
