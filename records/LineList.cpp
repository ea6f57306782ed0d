/*
 * Cuts text into lines in two ways. For callers that take a C array, GetLinesInFile reads the
 * bytes, turns CR LF into a line feed and passes the text to NewLineList, which finds all lines
 * before it allocates the list. LinesOfText stands apart from that path: it has no length limit
 * and adds no empty line after a final line feed.
 */
#include "LineList.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "OwnedString.h"
#include "PathRules.h"
#include "WholeFile.h"
#include "corworks.h"

namespace {

// Lines of up to kMaxPathLength characters are read whole; a longer one
// fails the read, which keeps its first kMaxPathLength characters.
constexpr size_t kLineBuffer = kMaxPathLength + 1;

// Start and length of every line that is read.
std::vector<std::pair<size_t, size_t>> FindLines(const std::string& text)
{
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    for (;;) {
        const size_t lineBreak = text.find('\n', start);
        const size_t length = (lineBreak == std::string::npos ? text.size() : lineBreak) - start;
        // A line of 259 characters passes; one of 260 is kept as its first 259, and nothing after
        // it is listed.
        if (length >= kLineBuffer) {
            lines.emplace_back(start, kLineBuffer - 1);
            break;
        }
        // Runs once more after a final line feed, so "a\n" gives "a" and "", and empty text gives
        // one empty line.
        lines.emplace_back(start, length);
        if (lineBreak == std::string::npos)
            break;
        start = lineBreak + 1;
    }
    return lines;
}

} // namespace

std::vector<std::string> LinesOfText(const std::string& text)
{
    std::vector<std::string> lines;
    // The test against the size is what drops the empty line at the end: "a\n" gives only "a",
    // while "a\n\n" gives "a" and "".
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string TextOfFileBytes(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    // Drops a carriage return only right before a line feed, so "a\r\r\n" becomes "a\r\n" and a
    // lone one stays.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n')
            text += bytes[i];
    return text;
}

bool ReadTextFile(const char* path, std::string& text)
{
    std::string bytes;
    if (!ReadWholeFile(path, false, bytes))
        return false;
    // Appends, so whatever text already held stays in front.
    text += TextOfFileBytes(bytes);
    return true;
}

int NewLineList(const std::string& text, char*** lines)
{
    const std::vector<std::pair<size_t, size_t>> spans = FindLines(text);
    // The extra slot is for the null that ends the list; the count leaves it out.
    char** list = NewHandedOutArray<char*>(spans.size() + 1);
    for (size_t i = 0; i < spans.size(); ++i)
        list[i] = NewStringCopy(text.substr(spans[i].first, spans[i].second));
    *lines = list;
    return static_cast<int>(spans.size());
}

int GetLinesInFile(const char* path, char*** lines)
{
    if (!path || !lines || !FitsPathLength({path}))
        return -1;
    std::string text;
    // An unreadable file gives 0 and a list with no lines, whereas an empty file gives 1 and an
    // empty line.
    if (!ReadTextFile(path, text)) {
        *lines = NewHandedOutArray<char*>(1);
        return 0;
    }
    return NewLineList(text, lines);
}
