#pragma once

#include <string>

// How the lines of a record file, as the line reader gives them (the empty
// entry after the final line break included), fit a layout change from
// previousLineCount lines per record (above 0) to that many plus the lines
// of the added text. A file in a layout is whole records, each line ending in
// a line break, and after them at most the one empty line that an earlier
// upgrade leaves after its added text; every record begins with a path, a
// played line (17 spaces or a date "YYYY-MM-DD hh:mm") and a rating (a
// decimal number), as records have in every layout.
enum class RecordLayoutFit {
    kNoRecords,      // an empty file: nothing to upgrade
    kNewLayout,      // records of the new layout, each ending in the added lines: upgraded before
    kPreviousLayout, // records of the previous layout, and of no fewer lines: to be upgraded
    kOtherLayout,    // anything else, also what reads as records of fewer lines (a count too large)
};

// The lines per record after the upgrade: the previous ones and the lines of
// the added text.
long long NewLayoutLineCount(int previousLineCount, const std::string& addedText);

RecordLayoutFit FitOfRecordLines(const char* const* lines, int count, int previousLineCount,
                                 const std::string& addedText);

// The text of a record file of the previous layout in the new one: every
// record with the added text and a line break after it, then one empty line.
std::string UpgradedRecordText(const char* const* lines, int count, int previousLineCount,
                               const std::string& addedText);
