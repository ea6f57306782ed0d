// The map list of an installation and the rewrites that record plays and
// ratings in its record file.
#include "MapRecords.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CorOSServices.h"
#include "InstallRecords.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "TextFileRewrite.h"
#include "WholeFile.h"
#include "corworks.h"

namespace {

// The record file of an installation read into a line list, released at the
// end of the scope.
struct RecordFileLines {
    RecordFileLines(const char* installedName, const char* user)
        : count(GetLinesForInstalledArchiveFromFile(installedName, &lines, nullptr, nullptr, user))
    {
    }
    ~RecordFileLines() { FreeCorLineList(lines); }
    RecordFileLines(const RecordFileLines&) = delete;
    RecordFileLines& operator=(const RecordFileLines&) = delete;

    char** lines = nullptr;
    int count;
};

std::string ValueText(const void* value, int kind)
{
    return kind == kRecordValueText ? std::string(static_cast<const char*>(value))
                                    : std::to_string(*static_cast<const int*>(value));
}

InstalledMapRecord MapRecordFromLines(char* const* record)
{
    InstalledMapRecord map = {};
    if (*record[kRecordPathLine]) {
        char* folder = nullptr;
        CorOSServices::SplitPath(record[kRecordPathLine], &folder, &map.mapName);
        delete[] folder;
    }
    std::strncpy(map.playedDate, record[kRecordPlayedLine], sizeof map.playedDate - 1);
    // atoi reads through strtol, which keeps an overlong number in range.
    map.rating = static_cast<unsigned char>(std::strtol(record[kRecordRatingLine], nullptr, 10));
    return map;
}

int RewriteRecordsOf(const char* installedName, const char* mapName, const char* user, int lineIndex,
                     const void* value, int kind)
{
    if (!installedName || !mapName || !FitsPathLength({installedName, mapName, user}))
        return -1;
    const std::unique_ptr<char[]> archiveFolder(NewArchiveFolderPath(installedName, user));
    const std::unique_ptr<char[]> recordFile(NewRecordFilePath(archiveFolder.get()));
    return RewriteMapRecords(recordFile.get(), mapName, lineIndex, value, kind);
}

} // namespace

int RewriteMapRecords(const char* filesPath, const char* mapName, int lineIndex, const void* value, int kind)
{
    if (!filesPath || !mapName || !value || lineIndex < 0 || lineIndex >= kRecordLineCount ||
        (kind != kRecordValueText && kind != kRecordValueNumber))
        return -1;
    std::string bytes;
    if (!ReadWholeFile(filesPath, false, bytes))
        return -1;
    std::string rewritten;
    if (!RewriteMapRecordLines(bytes, mapName, lineIndex, ValueText(value, kind), rewritten))
        return 0;
    return RewriteFileBytes(filesPath, rewritten.data(), rewritten.size()) == 0 ? 0 : -2;
}

int GetListOfMapsForArchive(const char* user, const char* installedName, InstalledMapRecord** maps)
{
    if (!installedName || !maps || !FitsPathLength({user, installedName}))
        return -1;
    *maps = nullptr;
    RecordFileLines file(installedName, user);
    const int mapCount = file.count / kRecordLineCount;
    if (mapCount < 1)
        return 0;
    InstalledMapRecord* list = NewHandedOutArray<InstalledMapRecord>(mapCount);
    for (int i = 0; i < mapCount; ++i)
        list[i] = MapRecordFromLines(file.lines + i * kRecordLineCount);
    *maps = list;
    return mapCount;
}

int SetMapAsPlayed(const char* installedName, const char* mapName, const char* user)
{
    char now[17] = {};
    CorOSServices::GetDateTimeNow(now);
    return RewriteRecordsOf(installedName, mapName, user, kRecordPlayedLine, now, kRecordValueText);
}

int SetRatingForMap(const char* installedName, const char* mapName, const char* user, int rating)
{
    return RewriteRecordsOf(installedName, mapName, user, kRecordRatingLine, &rating, kRecordValueNumber);
}
