/*
 * Cuts a record file's bytes into whole records in one pass over its lines; RecordsOfBytes copies
 * the spans that FindRecords returns into strings, so its result does not depend on the bytes
 * living on.
 */
#include "RecordFile.h"

#include <cstdlib>


std::vector<RecordSpans> FindRecords(std::string_view bytes)
{
    std::vector<RecordSpans> records;
    RecordSpans record = {};
    size_t lineInRecord = 0;
    // The empty text after a final line break is no line.
    for (size_t start = 0; start < bytes.size();) {
        const size_t lineBreak = bytes.find('\n', start);
        const size_t next = lineBreak == std::string_view::npos ? bytes.size() : lineBreak + 1;
        size_t end = lineBreak == std::string_view::npos ? bytes.size() : lineBreak;
        if (end > start && bytes[end - 1] == '\r')
            --end;
        // For "a\r\nb" the first span is {0, 1} and the next line starts at 3.
        record.lines[lineInRecord] = {start, end - start};
        if (++lineInRecord == kRecordLineCount) {
            // record is not cleared for the next round: its spans are all overwritten before
            // another push, and a partial rest is never pushed.
            records.push_back(record);
            lineInRecord = 0;
        }
        start = next;
    }
    return records;
}

unsigned char RecordText::Rating() const
{
    // strtol, not atoi: an overlong number stays in range before the cut.
    return static_cast<unsigned char>(std::strtol(lines[kRecordRatingLine].c_str(), nullptr, 10));
}

std::vector<RecordText> RecordsOfBytes(std::string_view bytes)
{
    std::vector<RecordText> records;
    for (const RecordSpans& spans : FindRecords(bytes)) {
        RecordText record;
        for (size_t line = 0; line < kRecordLineCount; ++line)
            record.lines[line] = std::string(bytes.substr(spans.lines[line].start, spans.lines[line].length));
        records.push_back(std::move(record));
    }
    return records;
}
