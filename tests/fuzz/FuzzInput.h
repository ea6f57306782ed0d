#pragma once

// Small helpers shared by the fuzz targets.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A property that failed: libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

inline std::string InputText(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Splits off the text up to the first line feed (without it); rest gets what
// follows. A text without a line feed is all head.
inline std::string TakeFirstLine(const std::string& text, std::string& rest)
{
    // text may be rest itself: the head is taken before rest changes.
    const size_t lineBreak = text.find('\n');
    std::string head = text.substr(0, lineBreak);
    rest = lineBreak == std::string::npos ? std::string() : text.substr(lineBreak + 1);
    return head;
}

inline bool ContainsIgnoringAsciiCase(const std::string& text, const std::string& loweredPart)
{
    std::string lowered = text;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered.find(loweredPart) != std::string::npos;
}
