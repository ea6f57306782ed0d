// The rewrite of map records on a record file's bytes, apart from the file.
#include "MapRecords.h"

#include <string_view>
#include <utility>
#include <vector>

#include "AsciiCase.h"

namespace {

// Where each line of a record file begins; the last line runs to the end.
std::vector<size_t> LineStarts(const std::string& bytes)
{
    std::vector<size_t> starts(1, 0);
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        starts.push_back(at + 1);
    return starts;
}

} // namespace

bool NamesMap(std::string_view pathLine, std::string_view mapName)
{
    const size_t slash = pathLine.rfind('\\');
    const std::string_view fileName = slash == std::string_view::npos ? pathLine : pathLine.substr(slash + 1);
    if (mapName.empty() || fileName.empty())
        return false;
    const bool withExtension = fileName.size() == mapName.size() + 4 && EndsWithIgnoringCase(fileName, ".bsp");
    return EqualsIgnoringCase(fileName, mapName) ||
           (withExtension && EqualsIgnoringCase(fileName.substr(0, mapName.size()), mapName));
}

bool RewriteMapRecordLines(const std::string& bytes, const char* mapName, int lineIndex,
                           const std::string& replacement, std::string& rewritten)
{
    const std::vector<size_t> starts = LineStarts(bytes);
    // Where line i ends, before its line break (LF, or the CR LF of text mode).
    auto lineEnd = [&](size_t i) {
        size_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : bytes.size();
        if (end > starts[i] && bytes[end - 1] == '\r')
            --end;
        return end;
    };

    std::string result;
    size_t copied = 0;
    bool matched = false;
    // The empty text after a final line break is no line of a record.
    const size_t lineCount = bytes.empty() || bytes.back() == '\n' ? starts.size() - 1 : starts.size();
    // The first record names the installation's folder, never a map.
    for (size_t first = kRecordLineCount; first + kRecordLineCount <= lineCount; first += kRecordLineCount) {
        const size_t pathStart = starts[first + kRecordPathLine];
        const size_t pathLength = lineEnd(first + kRecordPathLine) - pathStart;
        if (!NamesMap(std::string_view(bytes).substr(pathStart, pathLength), mapName))
            continue;
        const size_t target = first + static_cast<size_t>(lineIndex);
        result.append(bytes, copied, starts[target] - copied);
        result += replacement;
        copied = lineEnd(target);
        matched = true;
    }
    if (!matched)
        return false;
    result.append(bytes, copied, std::string::npos);
    rewritten = std::move(result);
    return true;
}
