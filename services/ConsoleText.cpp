#include "ConsoleText.h"

#include <windows.h>

#include "AsciiCase.h"

void ConsoleTextToAnsi(std::string& text)
{
    // Both code pages agree on ASCII, which most listings hold only.
    if (text.empty() || IsAscii(text) || GetOEMCP() == GetACP())
        return;
    const int length = static_cast<int>(text.size());
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_OEMCP, 0, text.data(), length, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_OEMCP, 0, text.data(), length, &wide[0], static_cast<int>(wide.size()));
    const int wideLength = static_cast<int>(wide.size());
    // No best fit: a letter that ANSI lacks must not turn into a similar one.
    std::string ansi(static_cast<size_t>(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                                             nullptr, 0, "?", nullptr)),
                     '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, &ansi[0],
                        static_cast<int>(ansi.size()), "?", nullptr);
    text.swap(ansi);
}
