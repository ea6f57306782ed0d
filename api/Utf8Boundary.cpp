/*
 * Converts text between UTF-8 and the ANSI code page, by way of UTF-16, and keeps the cause of a
 * failed call in UTF-8. The way in is strict: invalid or unmappable text is refused, and
 * ArgumentToAnsi records that as the cause. The way out is lenient and gives whatever text Windows
 * can make of the bytes. When the code page is itself UTF-8, both ways pass the text through.
 */
#include "Utf8Boundary.h"

#include <windows.h>

#include "StatusDetail.h"
#include "corworks.h"

namespace {

bool Utf8ToWide(const char* utf8, std::wstring& wide)
{
    // The length -1 makes Windows count the terminating null: "ab" gives 3, and pop_back below
    // leaves 2. Even "" gives 1, so 0 means invalid UTF-8.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (length <= 0)
        return false;
    wide.assign(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, &wide[0], length) != length)
        return false;
    wide.pop_back();
    return true;
}

} // namespace

bool Utf8ToAnsi(const char* utf8, AnsiText& ansi)
{
    std::wstring wide;
    if (!utf8 || !Utf8ToWide(utf8, wide))
        return false;
    // WideCharToMultiByte fails for a length of 0, which would refuse an empty text.
    if (wide.empty()) {
        ansi = AnsiText();
        return true;
    }
    // A UTF-8 code page holds everything, and takes no lost-character flag.
    if (GetACP() == CP_UTF8) {
        ansi = AnsiText(utf8);
        return true;
    }
    const int wideLength = static_cast<int>(wide.size());
    BOOL lost = FALSE;
    // Without WC_NO_BEST_FIT_CHARS Windows would put a similar letter in place of a missing one
    // and leave lost unset.
    const int length =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr, &lost);
    if (length <= 0 || lost)
        return false;
    std::string converted(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, &converted[0], length, nullptr,
                            &lost) != length ||
        lost)
        return false;
    // The first write to ansi on this path, so a refusal above leaves it unchanged.
    ansi = AnsiText(std::move(converted));
    return true;
}

void SetCallStatus(int status, const Utf8Text& subject)
{
    SetStatusDetail(status, subject.Text());
}

bool ArgumentToAnsi(const char* utf8, AnsiText& ansi)
{
    // Cleared first, because Utf8ToAnsi leaves an old text standing when it refuses.
    ansi = AnsiText();
    if (!utf8 || Utf8ToAnsi(utf8, ansi))
        return true;
    SetStatusDetail(COR_NOT_IN_CODE_PAGE, utf8);
    return false;
}

Utf8Text AnsiToUtf8(const AnsiText& path)
{
    const std::string& ansi = path.Text();
    if (ansi.empty() || GetACP() == CP_UTF8)
        return Utf8Text(ansi);
    const int ansiLength = static_cast<int>(ansi.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, ansi.data(), ansiLength, nullptr, 0);
    if (wideLength <= 0)
        return Utf8Text();
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), ansiLength, &wide[0], wideLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &utf8[0], length, nullptr, nullptr);
    return Utf8Text(std::move(utf8));
}

// Call it once for each cause: a second call would read the subject, by then UTF-8, as ANSI.
int InnerCauseInUtf8()
{
    const int cause = StatusDetail();
    // Cause and subject have to be read before the detail is cleared.
    const Utf8Text subject = AnsiToUtf8(AnsiText(StatusDetailSubject()));
    // A cause once set stays: this one is set anew.
    ClearStatusDetail();
    SetCallStatus(cause, subject);
    return cause;
}
