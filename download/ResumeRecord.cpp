#include "ResumeRecord.h"

#include <cstdio>
#include <cstring>

namespace {

// The first line of the file: a record of another layout is no record.
const char kHeading[] = "corworks download 1";

// The next line of text from *offset on, without its line feed.
std::string NextLine(const std::string& text, size_t* offset)
{
    if (*offset >= text.size())
        return std::string();
    size_t end = text.find('\n', *offset);
    if (end == std::string::npos)
        end = text.size();
    std::string line = text.substr(*offset, end - *offset);
    *offset = end + 1;
    return line;
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

} // namespace

std::string ResumeRecordText(const ResumeRecord& record)
{
    // A URL that holds a line break could not be read back: such a record
    // is written without a validator, so it resumes nothing.
    const bool readable = !HasLineBreak(record.url) && !HasLineBreak(record.validator);
    return std::string(kHeading) + "\n" + (readable ? record.url : "") + "\n" + (readable ? record.validator : "") +
           "\n";
}

ResumeRecord ParseResumeRecord(const std::string& text)
{
    size_t offset = 0;
    if (NextLine(text, &offset) != kHeading)
        return ResumeRecord();
    ResumeRecord record;
    record.url = NextLine(text, &offset);
    record.validator = NextLine(text, &offset);
    // A file cut short ends without its last line feed: its validator may be
    // cut too, so it is none.
    if (offset > text.size())
        record.validator.clear();
    return record;
}

std::string ValidatorOf(const char* etag, const char* lastModified)
{
    if (etag && *etag && std::strncmp(etag, "W/", 2) != 0)
        return etag;
    return lastModified ? lastModified : "";
}

ContentRange ParseContentRange(const char* text)
{
    ContentRange range;
    if (!text)
        return range;
    long long first = -1;
    long long last = -1;
    long long complete = -1;
    int consumed = 0;
    if (std::sscanf(text, "bytes %lld-%lld/%lld%n", &first, &last, &complete, &consumed) == 3 &&
        text[consumed] == '\0') {
        range.complete = complete;
    } else if (std::sscanf(text, "bytes %lld-%lld/*%n", &first, &last, &consumed) != 2 || consumed == 0 ||
               text[consumed] != '\0') {
        return range;
    }
    if (first < 0 || last < first || (range.complete != -1 && last >= range.complete)) {
        range.complete = -1;
        return range;
    }
    range.first = first;
    range.last = last;
    return range;
}

bool CompletesFrom(const ContentRange& range, long long start)
{
    return range.first == start && (range.complete == -1 || range.last + 1 == range.complete);
}
