// The rewrite of map records on a record file's bytes, apart from the file.
#include "MapRecords.h"

#include <string_view>
#include <utility>
#include <vector>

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
    for (size_t first = 0; first + kRecordLineCount <= lineCount; first += kRecordLineCount) {
        const size_t pathStart = starts[first + kRecordPathLine];
        const size_t pathLength = lineEnd(first + kRecordPathLine) - pathStart;
        if (std::string_view(bytes).substr(pathStart, pathLength).find(mapName) == std::string_view::npos)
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
