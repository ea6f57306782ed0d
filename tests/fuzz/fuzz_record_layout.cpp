// corlines' judgement of a record file's layout. Input: the first argument
// ("-pv<number>") on the first line, the second ("-L<text>") on the next, then
// the bytes of a record file as they are stored (CR LF or LF line breaks,
// 0x1A and any other byte). A file judged to be in the previous layout is
// upgraded into one judged to be in the new layout, so that a second run
// leaves it alone, and every record keeps its lines, in order, ahead of the
// added ones; the upgraded text reads back from its stored bytes as it was
// written.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "LineList.h"
#include "RecordLayoutUpgrade.h"
#include "UpgradeRequest.h"
#include "corworks.h"

namespace {

// The lines as corlines reads them; false when the line reader would not give
// the text back whole (corlines leaves such a file as it was).
bool ReadWhole(const std::string& text, std::vector<std::string>& lines)
{
    char** list = nullptr;
    const int count = NewLineList(text, &list);
    std::string joined;
    for (int i = 0; i < count; ++i) {
        lines.emplace_back(list[i]);
        joined += (i ? "\n" : "") + lines.back();
    }
    FreeCorLineList(list);
    return joined == text;
}

// What the text-mode rewrite stores: every line feed as CR LF.
std::string StoredBytes(const std::string& text)
{
    std::string bytes;
    for (char c : text)
        bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return bytes;
}

std::vector<const char*> Pointers(const std::vector<std::string>& lines)
{
    std::vector<const char*> pointers;
    for (const std::string& line : lines)
        pointers.push_back(line.c_str());
    return pointers;
}

RecordLayoutFit FitOf(const std::vector<std::string>& lines, const UpgradeRequest& request)
{
    return FitOfRecordLines(Pointers(lines).data(), static_cast<int>(lines.size()), request.previousLineCount,
                            request.addedText);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string rest;
    const std::string countArgument = TakeFirstLine(InputText(data, size), rest);
    std::string fileBytes;
    const std::string linesArgument = TakeFirstLine(rest, fileBytes);
    const std::string file = TextOfFileBytes(fileBytes);
    const char* argv[] = {"corlines", countArgument.c_str(), linesArgument.c_str()};
    const UpgradeRequest request = ReadUpgradeRequest(3, argv);
    std::vector<std::string> lines;
    if (request.status != eREQUEST_ACCEPTED || !ReadWhole(file, lines))
        return 0;
    if (FitOf(lines, request) != RecordLayoutFit::kPreviousLayout)
        return 0;

    const std::string upgraded = UpgradedRecordText(Pointers(lines).data(), static_cast<int>(lines.size()),
                                                    request.previousLineCount, request.addedText);
    FUZZ_CHECK(TextOfFileBytes(StoredBytes(upgraded)) == upgraded);
    std::vector<std::string> upgradedLines;
    if (!ReadWhole(upgraded, upgradedLines))
        return 0; // an added line too long for the line reader: a second run leaves the file as unreadable
    FUZZ_CHECK(FitOf(upgradedLines, request) == RecordLayoutFit::kNewLayout);
    // The records, then the one empty line and the final empty entry.
    const size_t previous = static_cast<size_t>(request.previousLineCount);
    const size_t added = static_cast<size_t>(NewLayoutLineCount(request.previousLineCount, request.addedText)) - previous;
    const size_t records = (upgradedLines.size() - 2) / (previous + added);
    FUZZ_CHECK(upgradedLines.size() == records * (previous + added) + 2);
    FUZZ_CHECK(upgradedLines[upgradedLines.size() - 2].empty() && upgradedLines.back().empty());
    FUZZ_CHECK(lines.size() == records * previous + 1 || lines.size() == records * previous + 2);
    for (size_t record = 0; record < records; ++record)
        for (size_t line = 0; line < previous; ++line)
            FUZZ_CHECK(upgradedLines[record * (previous + added) + line] == lines[record * previous + line]);
    return 0;
}
