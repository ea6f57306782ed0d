#pragma once

// Small rules about paths inside archives, shared by the archive classes.

#include <string>
#include <string_view>

inline bool IsEntrySeparator(char c)
{
    return c == '\\' || c == '/';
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

// True when an entry path, joined to a folder, names exactly the file that
// 7zr extracted for it, below that folder: every component is a Windows file
// name as written (IsWindowsFileName: no root, drive, "..", wildcard, or name
// that 7zr must rename on extraction), and the path can stand in a command
// line (IsCommandLineSafe).
bool IsSafeEntryPath(const char* path);
