#include "AnsiText.h"

#include <windows.h>

namespace {

// False when the ANSI code page has no character for some of the text: a
// lookalike or "?" in its place would name another file, or none.
bool ConvertToAnsi(const std::wstring& text, std::string& ansi)
{
    ansi.clear();
    if (text.empty())
        return true;
    const int length = static_cast<int>(text.size());
    // The flags and the default-character check are refused for UTF-8, which holds every character anyway.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* defaultCheck = utf8 ? nullptr : &usedDefault;
    const int size = WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, defaultCheck);
    if (size <= 0 || usedDefault)
        return false;
    ansi.resize(size);
    WideCharToMultiByte(CP_ACP, flags, text.data(), length, &ansi[0], size, nullptr, nullptr);
    return true;
}

std::wstring ShortPath(const std::wstring& path)
{
    const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring shortPath(size, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), &shortPath[0], size);
    if (length == 0 || length >= size)
        return {};
    shortPath.resize(length);
    return shortPath;
}

} // namespace

std::wstring WideFromUtf8(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int length = static_cast<int>(utf8.size());
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, &wide[0], size);
    return wide;
}

std::string AnsiFromWide(const std::wstring& text)
{
    std::string ansi;
    return ConvertToAnsi(text, ansi) ? ansi : std::string();
}

std::string AnsiPathFromWide(const std::wstring& path)
{
    std::string ansi;
    if (ConvertToAnsi(path, ansi))
        return ansi;
    // The short form exists only for what exists; a folder not made yet
    // (a game's maps folder) keeps its own name behind its parent's short form.
    for (size_t cut = path.size(); cut != std::wstring::npos && cut > 0; cut = path.rfind(L'\\', cut - 1)) {
        const std::wstring shortHead = ShortPath(path.substr(0, cut));
        if (!shortHead.empty())
            return ConvertToAnsi(shortHead + path.substr(cut), ansi) ? ansi : std::string();
    }
    return {};
}
