#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "MapRecords.h"

// The one reader of the record file's layout: every five-line record of it,
// whichever part of the library asks.
//
// A line ends at a line feed, and a CR before it belongs to the break (text
// mode writes CR LF, a hand edit may leave LF); a final line without a break
// is a line too, and lines have any length. A record is whole when its five
// lines are there; a trailing partial record (a write cut short, or the
// empty line corlines may leave after the last record) is no record: every
// reader and every rewrite leaves it alone.

// Where one line of a record lies in the file's bytes, without its break.
struct RecordLineSpan {
    size_t start;
    size_t length;
};

struct RecordSpans {
    RecordLineSpan lines[kRecordLineCount];
};

// The whole records of a record file's bytes, in order.
std::vector<RecordSpans> FindRecords(std::string_view bytes);

// One whole record as text: path, played date, rating, two reserved lines.
struct RecordText {
    std::string lines[kRecordLineCount];

    const std::string& Path() const { return lines[kRecordPathLine]; }
    const std::string& Played() const { return lines[kRecordPlayedLine]; }
    // The rating as the map lists show it: the line as atoi reads it, cut to
    // its low eight bits (300 shows as 44).
    unsigned char Rating() const;
};

std::vector<RecordText> RecordsOfBytes(std::string_view bytes);
