#pragma once

#include <string>
#include <type_traits>
#include <utility>

// Text in the ANSI code page, in which the library names files and the OS's
// 8-bit calls and the console take text. Everything else holds UTF-8 in a
// std::string; this is a type apart, so that one is never handed where the
// other belongs: it is made and read only through a conversion or an
// explicit wrap of text that came in the code page.
class AnsiText {
public:
    AnsiText() = default;
    explicit AnsiText(std::string ansi) : mText(std::move(ansi)) {}

    const std::string& Text() const { return mText; }
    const char* c_str() const { return mText.c_str(); }
    bool empty() const { return mText.empty(); }

private:
    std::string mText;
};

static_assert(!std::is_convertible<AnsiText, std::string>::value && !std::is_convertible<std::string, AnsiText>::value,
              "text in the code page crosses to UTF-8 only through a conversion");
