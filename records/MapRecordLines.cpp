// The rewrite of map records on a record file's bytes, apart from the file.
#include "MapRecords.h"

#include <string_view>
#include <utility>
#include <vector>

#include "AsciiCase.h"
#include "RecordFile.h"

bool NamesMap(std::string_view pathLine, std::string_view mapName)
{
    const size_t slash = pathLine.rfind('\\');
    const std::string_view fileName = slash == std::string_view::npos ? pathLine : pathLine.substr(slash + 1);
    if (mapName.empty() || fileName.empty())
        return false;
    // The length test keeps longer names out: "crossfire1" has 10 characters, so only a file name
    // of 14 can match with its extension, and "crossfire10.bsp" has 15. It also makes sure that
    // the substr below cuts off exactly the extension.
    const bool withExtension = fileName.size() == mapName.size() + 4 && EndsWithIgnoringCase(fileName, ".bsp");
    return EqualsIgnoringCase(fileName, mapName) ||
           (withExtension && EqualsIgnoringCase(fileName.substr(0, mapName.size()), mapName));
}

bool RewriteMapRecordLines(const std::string& bytes, const char* mapName, int lineIndex,
                           const std::string& replacement, std::string& rewritten)
{
    std::string result;
    // The end of the part of bytes already dealt with. It only moves forward, so the records must
    // come in file order.
    size_t copied = 0;
    bool matched = false;
    const std::vector<RecordSpans> records = FindRecords(bytes);
    // The first record names the installation's folder, never a map.
    for (size_t record = 1; record < records.size(); ++record) {
        const RecordLineSpan& path = records[record].lines[kRecordPathLine];
        if (!NamesMap(std::string_view(bytes).substr(path.start, path.length), mapName))
            continue;
        // Neither lineIndex nor a null mapName is checked here; RewriteMapRecords does that before
        // it calls.
        const RecordLineSpan& target = records[record].lines[lineIndex];
        // With copied at 0 and a target at 40 of length 17, this takes bytes 0 to 39, then the
        // replacement, and goes on from 57.
        result.append(bytes, copied, target.start - copied);
        result += replacement;
        copied = target.start + target.length;
        matched = true;
    }
    if (!matched)
        return false;
    result.append(bytes, copied, std::string::npos);
    rewritten = std::move(result);
    return true;
}
