#include "RecordLayoutUpgrade.h"

#include <cstring>
#include <vector>

#include "InstallRecords.h"

namespace {

// Records of every layout begin with a path, a played line and a rating.
constexpr int kFewestRecordLines = 3;

bool IsPlayedLine(const char* line)
{
    if (std::strcmp(line, kNeverPlayedLine) == 0)
        return true;
    const char pattern[] = "dddd-dd-dd dd:dd";
    if (std::strlen(line) != sizeof pattern - 1)
        return false;
    for (size_t i = 0; i < sizeof pattern - 1; ++i)
        if (pattern[i] == 'd' ? !(line[i] >= '0' && line[i] <= '9') : line[i] != pattern[i])
            return false;
    return true;
}

bool IsRatingLine(const char* line)
{
    if (*line == '-')
        ++line;
    return *line != '\0' && std::strspn(line, "0123456789") == std::strlen(line);
}

// The number of lines that make whole records of recordLines lines: every
// line before the final empty entry, or all but an empty last one that an
// earlier upgrade left. That one follows the added text, which always ends
// in a space: after an empty line it would be a record's own last line.
// 0 when the lines make no whole records.
int RecordLineCountOf(const char* const* lines, int count, int recordLines)
{
    if (count < 2 || *lines[count - 1] != '\0')
        return 0;
    const int beforeFinal = count - 1;
    if (beforeFinal % recordLines == 0)
        return beforeFinal;
    const bool upgradeLeftEmptyLine = beforeFinal > 1 && *lines[beforeFinal - 1] == '\0' && *lines[beforeFinal - 2] != '\0';
    return upgradeLeftEmptyLine && (beforeFinal - 1) % recordLines == 0 ? beforeFinal - 1 : 0;
}

bool ReadsAsRecordsOf(const char* const* lines, int count, int recordLines)
{
    if (recordLines < kFewestRecordLines)
        return false;
    const int recordLineCount = RecordLineCountOf(lines, count, recordLines);
    if (recordLineCount == 0)
        return false;
    for (int first = 0; first < recordLineCount; first += recordLines)
        if (!IsPlayedLine(lines[first + 1]) || !IsRatingLine(lines[first + 2]))
            return false;
    return true;
}

// Records of recordLines lines, and of no fewer: lines that also read as
// shorter records (a count given too large, a multiple of the true one)
// cannot be told apart.
bool ReadsOnlyAsRecordsOf(const char* const* lines, int count, int recordLines)
{
    if (!ReadsAsRecordsOf(lines, count, recordLines))
        return false;
    for (int fewer = kFewestRecordLines; fewer < recordLines && fewer < count; ++fewer)
        if (ReadsAsRecordsOf(lines, count, fewer))
            return false;
    return true;
}

std::vector<std::string> LinesOfAddedText(const std::string& addedText)
{
    std::vector<std::string> added(1);
    for (char c : addedText)
        if (c == '\n')
            added.emplace_back();
        else
            added.back() += c;
    return added;
}

bool EveryRecordEndsIn(const char* const* lines, int count, int recordLines, const std::vector<std::string>& ending)
{
    const int recordLineCount = RecordLineCountOf(lines, count, recordLines);
    const int endingStart = recordLines - static_cast<int>(ending.size());
    for (int first = 0; first < recordLineCount; first += recordLines)
        for (size_t i = 0; i < ending.size(); ++i)
            if (ending[i] != lines[first + endingStart + static_cast<int>(i)])
                return false;
    return true;
}

} // namespace

long long NewLayoutLineCount(int previousLineCount, const std::string& addedText)
{
    return static_cast<long long>(previousLineCount) + static_cast<long long>(LinesOfAddedText(addedText).size());
}

RecordLayoutFit FitOfRecordLines(const char* const* lines, int count, int previousLineCount,
                                 const std::string& addedText)
{
    if (count == 1 && *lines[0] == '\0')
        return RecordLayoutFit::kNoRecords;
    // No whole record of more lines than the file holds.
    if (previousLineCount >= count)
        return RecordLayoutFit::kOtherLayout;
    // Asked first: a file that reads as records of the new layout is never
    // regrouped, whatever else it reads as.
    const int newLineCount = static_cast<int>(NewLayoutLineCount(previousLineCount, addedText));
    if (ReadsAsRecordsOf(lines, count, newLineCount) &&
        EveryRecordEndsIn(lines, count, newLineCount, LinesOfAddedText(addedText)))
        return RecordLayoutFit::kNewLayout;
    return ReadsOnlyAsRecordsOf(lines, count, previousLineCount) ? RecordLayoutFit::kPreviousLayout
                                                                 : RecordLayoutFit::kOtherLayout;
}

std::string UpgradedRecordText(const char* const* lines, int count, int previousLineCount,
                               const std::string& addedText)
{
    const int recordLineCount = RecordLineCountOf(lines, count, previousLineCount);
    std::string text;
    for (int i = 0; i < recordLineCount; ++i) {
        text += lines[i];
        text += '\n';
        if ((i + 1) % previousLineCount == 0) {
            text += addedText;
            text += '\n';
        }
    }
    return text + '\n';
}
