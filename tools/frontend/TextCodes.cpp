/*
 * Converts between UTF-8, UTF-16 and the ANSI code page, with UTF-16 always in the middle:
 * WideFrom decodes bytes, NarrowFrom encodes them, and the public functions chain the two. Both
 * helpers call Windows twice, first for the length and then to fill a string of that size.
 */
#include "TextCodes.h"

#include <windows.h>

namespace {

std::wstring WideFrom(unsigned codePage, const std::string& text)
{
    // Windows treats a zero length as an error, so empty text never reaches it.
    if (text.empty())
        return L"";
    const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

// Without best fit into the ANSI code page: lost (when asked) tells whether
// a character became '?'. A UTF-8 code page holds everything, and Windows
// refuses both the flag and the check for it.
std::string NarrowFrom(unsigned codePage, const std::wstring& wide, bool* lost = nullptr)
{
    if (wide.empty())
        return "";
    const bool holdsAll = codePage == CP_UTF8 || GetACP() == CP_UTF8;
    const DWORD flags = holdsAll ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* defaultCheck = holdsAll ? nullptr : &usedDefault;
    const int wideLength = static_cast<int>(wide.size());
    // This measuring call already reports any replaced character, so the second call needs no
    // check.
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), wideLength, nullptr, 0, nullptr, defaultCheck);
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0)
        WideCharToMultiByte(codePage, flags, wide.data(), wideLength, &text[0], length, nullptr, nullptr);
    // A failed conversion counts as lost too. On code page 1252, "ł" sets usedDefault, and
    // AnsiNameFromUtf8 then returns false.
    if (lost)
        *lost = length <= 0 || usedDefault;
    return text;
}

} // namespace

std::wstring WideFromUtf8(const std::string& utf8)
{
    return WideFrom(CP_UTF8, utf8);
}

std::string Utf8FromWide(const std::wstring& wide)
{
    return NarrowFrom(CP_UTF8, wide);
}

AnsiText AnsiFromUtf8(const std::string& utf8)
{
    return AnsiText(NarrowFrom(CP_ACP, WideFrom(CP_UTF8, utf8)));
}

bool AnsiNameFromUtf8(const std::string& utf8, AnsiText& ansi)
{
    bool lost = false;
    std::string converted = NarrowFrom(CP_ACP, WideFrom(CP_UTF8, utf8), &lost);
    if (lost)
        return false;
    ansi = AnsiText(std::move(converted));
    return true;
}

std::string Utf8FromAnsi(const AnsiText& ansi)
{
    return NarrowFrom(CP_UTF8, WideFrom(CP_ACP, ansi.Text()));
}
