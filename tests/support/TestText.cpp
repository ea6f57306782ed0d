/*
 * Turns the library's C strings into std::string values that tests can compare, builds the bytes
 * of text files, and converts between UTF-16 and 8-bit code pages. The two Take functions own the
 * pointer they are given and differ only in how they release it, so a caller must pick the one
 * that matches the string's source.
 */
#include "TestText.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "corworks.h"

std::string TakeText(char* text)
{
    std::string value = text ? text : "<null>";
    FreeCorInstalledFile(reinterpret_cast<void**>(&text));
    return value;
}

std::string TakeStorePrefsText(char* text)
{
    std::string value = text ? text : "<null>";
    delete[] text;
    return value;
}

std::string WithCrLf(const std::string& text)
{
    std::string stored;
    for (char c : text) {
        if (c == '\n')
            stored += '\r';
        stored += c;
    }
    return stored;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const std::string kNeverPlayed(17, ' ');

std::string RecordBytes(const std::string& path, const std::string& played, const std::string& rating)
{
    return path + "\r\n" + played + "\r\n" + rating + "\r\n\r\n\r\n";
}

namespace {

std::wstring ToWide(unsigned codePage, const std::string& text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    // The first call has no buffer and only measures, the second fills. Lengths are passed
    // explicitly, so no terminator is counted or written.
    std::wstring wide(MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, &wide[0], static_cast<int>(wide.size()));
    return wide;
}

} // namespace

std::wstring Utf8ToWide(const std::string& text)
{
    return ToWide(CP_UTF8, text);
}

std::wstring AnsiToWide(const std::string& text)
{
    return ToWide(CP_ACP, text);
}

std::string WideToAnsi(const std::wstring& text)
{
    const int length = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    // WC_NO_BEST_FIT_CHARS keeps Windows from swapping in a similar letter, so a character the
    // code page lacks sets usedDefault.
    std::string ansi(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, nullptr,
                                         &usedDefault),
                     '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, &ansi[0], static_cast<int>(ansi.size()),
                        nullptr, nullptr);
    return usedDefault ? "<null>" : ansi;
}
