#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "CodePageText.h"

// The second family speaks UTF-8; the library names files in the ANSI code
// page. These convert at the boundary, and refuse rather than guess: a
// character without a place of its own in the code page would name another
// file. Each side has a type of its own, so that handing one where the
// other belongs does not compile.

// Text in UTF-8, as every string crosses the second family.
class Utf8Text {
public:
    Utf8Text() = default;
    // Text of the library's own that is ASCII (game names, dates, fixed
    // words), which reads the same in UTF-8 and in the code page.
    static Utf8Text OfAscii(std::string ascii) { return Utf8Text(std::move(ascii)); }

    const std::string& Text() const { return mText; }

private:
    friend Utf8Text AnsiToUtf8(const AnsiText& ansi);
    explicit Utf8Text(std::string utf8) : mText(std::move(utf8)) {}
    std::string mText;
};

static_assert(!std::is_convertible<AnsiText, Utf8Text>::value && !std::is_convertible<Utf8Text, AnsiText>::value &&
                  !std::is_convertible<std::string, Utf8Text>::value,
              "a text crosses between the code page and UTF-8 only through the conversions below");

// utf8 as the ANSI code page holds it; false (ansi unchanged) for invalid
// UTF-8 or a character the code page cannot hold.
bool Utf8ToAnsi(const char* utf8, AnsiText& ansi);

// The same for an argument of a call: null stays "" and passes; a refused
// text becomes the cause COR_NOT_IN_CODE_PAGE of the call, with the text as
// its subject.
bool ArgumentToAnsi(const char* utf8, AnsiText& ansi);

Utf8Text AnsiToUtf8(const AnsiText& ansi);

// The cause of a call's failure for CorLastStatus, with its subject as the
// caller reads it.
void SetCallStatus(int status, const Utf8Text& subject);

// The cause that a function below the second family left for the call, its
// subject (ANSI there) now in UTF-8; 0 when it left none.
int InnerCauseInUtf8();
