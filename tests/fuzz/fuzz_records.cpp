// The record-line readers. Input: a map name on the first line, then the
// bytes of a record file. The line list gives the text back line by line
// unless a line is too long for the front end's buffer; the rewrite of a
// map's played or rating line changes that line of each record of that map
// and nothing else.
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "OwnedString.h"
#include "LineList.h"
#include "MapRecords.h"
#include "TextLines.h"
#include "corworks.h"

namespace {

std::string WithoutCarriageReturn(const std::string& line)
{
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

void CheckLineList(const std::string& bytes)
{
    char** lines = nullptr;
    const int count = NewLineList(bytes, &lines);
    const std::vector<std::string> expected = SplitLines(bytes);
    FUZZ_CHECK(count >= 1 && static_cast<size_t>(count) <= expected.size());
    for (int i = 0; i < count; ++i) {
        const std::string line = lines[i];
        const bool cut = line.size() == 259 && expected[i].size() > 259;
        FUZZ_CHECK(cut ? expected[i].compare(0, 259, line) == 0 : line == expected[i].substr(0, std::strlen(expected[i].c_str())));
        // An overlong line ends the list.
        FUZZ_CHECK(!cut || i + 1 == count);
    }
    FUZZ_CHECK(!lines[count]);
    FreeCorLineList(lines);
}

std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A map record names the map when its file name, in lower case, is the map
// name or the map name with ".bsp".
bool NamesMap(const std::string& pathLine, const std::string& mapName)
{
    const std::string fileName = Lowered(pathLine.substr(pathLine.rfind('\\') + 1));
    const std::string name = Lowered(mapName);
    return !name.empty() && !fileName.empty() && (fileName == name || fileName == name + ".bsp");
}

// What the rewrite must give: line by line, the chosen line of each whole
// map record (every record but the first) that names the map replaced, its
// CR kept.
std::string ExpectedRewrite(const std::string& bytes, const char* mapName, int lineIndex, const std::string& value,
                            bool& matched)
{
    std::vector<std::string> lines = SplitLines(bytes);
    const size_t lineCount = bytes.empty() || bytes.back() == '\n' ? lines.size() - 1 : lines.size();
    matched = false;
    for (size_t first = kRecordLineCount; first + kRecordLineCount <= lineCount; first += kRecordLineCount) {
        if (!NamesMap(WithoutCarriageReturn(lines[first]), mapName))
            continue;
        std::string& line = lines[first + lineIndex];
        line = value + (line.size() > WithoutCarriageReturn(line).size() ? "\r" : "");
        matched = true;
    }
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i)
        joined += (i ? "\n" : "") + lines[i];
    return joined;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes;
    const std::string mapName = TakeFirstLine(InputText(data, size), bytes);
    CheckLineList(bytes);

    const int lineIndex = size % 2 ? kRecordPlayedLine : kRecordRatingLine;
    const std::string value = size % 2 ? "2024-05-17 21:30" : "4";
    bool expectMatch = false;
    const std::string expected = ExpectedRewrite(bytes, mapName.c_str(), lineIndex, value, expectMatch);
    std::string rewritten = "untouched";
    const bool matched = RewriteMapRecordLines(bytes, mapName.c_str(), lineIndex, value, rewritten);
    FUZZ_CHECK(matched == expectMatch);
    FUZZ_CHECK(matched ? rewritten == expected : rewritten == "untouched");
    return 0;
}
