#include "TextCodes.h"

#include <windows.h>

namespace {

std::wstring WideFrom(unsigned codePage, const std::string& text)
{
    if (text.empty())
        return L"";
    const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string NarrowFrom(unsigned codePage, const std::wstring& wide)
{
    if (wide.empty())
        return "";
    const int length =
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(length, '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &text[0], length, nullptr, nullptr);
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

std::string AnsiFromUtf8(const std::string& utf8)
{
    return NarrowFrom(CP_ACP, WideFrom(CP_UTF8, utf8));
}

std::string Utf8FromAnsi(const std::string& ansi)
{
    return NarrowFrom(CP_UTF8, WideFrom(CP_ACP, ansi));
}
