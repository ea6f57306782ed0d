// The map list of an installation and the rewrites that record plays and
// ratings in its record file.
#include "MapRecords.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CorOSServices.h"
#include "InstallRecords.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "RecordFile.h"
#include "TextFileRewrite.h"
#include "WholeFile.h"
#include "corworks.h"

namespace {

std::string ValueText(const void* value, int kind)
{
    // The kind says how to read the pointer, so it must fit what value points to; nothing here can
    // check that.
    return kind == kRecordValueText ? std::string(static_cast<const char*>(value))
                                    : std::to_string(*static_cast<const int*>(value));
}

InstalledMapRecord MapRecordOf(const RecordText& record)
{
    // Zeroing matters twice: mapName stays null for a record without a path, and the last byte of
    // playedDate stays NUL after the strncpy below, which does not end a text that fills its
    // limit.
    InstalledMapRecord map = {};
    if (!record.Path().empty()) {
        char* folder = nullptr;
        // Both parts are handed out as new arrays. The folder is freed here, while mapName goes
        // with the record to whoever receives the list.
        CorOSServices::SplitPath(record.Path().c_str(), &folder, &map.mapName);
        delete[] folder;
    }
    std::strncpy(map.playedDate, record.Played().c_str(), sizeof map.playedDate - 1);
    map.rating = record.Rating();
    return map;
}

int RewriteRecordsOf(const char* installedName, const char* mapName, const char* user, int lineIndex,
                     const void* value, int kind)
{
    if (!installedName || !mapName || !FitsPathLength({installedName, mapName, user}))
        return -1;
    const std::unique_ptr<char[]> archiveFolder(NewArchiveFolderPath(installedName, user));
    const std::unique_ptr<char[]> recordFile(NewRecordFilePath(archiveFolder.get()));
    // A refused user or installed name makes recordFile null, which RewriteMapRecords answers with
    // -1.
    return RewriteMapRecords(recordFile.get(), mapName, lineIndex, value, kind);
}

} // namespace

int RewriteMapRecords(const char* filesPath, const char* mapName, int lineIndex, const void* value, int kind)
{
    // All arguments are checked before the file is touched, as lineIndex goes straight into an
    // array and kind picks the type that value is read as.
    if (!filesPath || !mapName || !value || lineIndex < 0 || lineIndex >= kRecordLineCount ||
        (kind != kRecordValueText && kind != kRecordValueNumber))
        return -1;
    std::string bytes;
    if (!ReadWholeFile(filesPath, false, bytes))
        return -1;
    std::string rewritten;
    // The new content is built in memory first, so a map without a record ends here and no write
    // takes place.
    if (!RewriteMapRecordLines(bytes, mapName, lineIndex, ValueText(value, kind), rewritten))
        return 0;
    return RewriteFileBytes(filesPath, rewritten.data(), rewritten.size()) == 0 ? 0 : -2;
}

int GetListOfMapsForArchive(const char* user, const char* installedName, InstalledMapRecord** maps)
{
    if (!installedName || !maps || !FitsPathLength({user, installedName}))
        return -1;
    *maps = nullptr;
    std::vector<RecordText> records;
    // Without a user there is no user folder to read.
    if (!user || !ReadInstallationRecords(installedName, user, records) || records.empty())
        return 0;
    // Counts every whole record, the folder's included: entry 0 stands for the installation's
    // folder and the maps start at entry 1, so a file with three maps gives 4.
    const int mapCount = static_cast<int>(records.size());
    InstalledMapRecord* list = NewHandedOutArray<InstalledMapRecord>(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        list[i] = MapRecordOf(records[i]);
    *maps = list;
    return mapCount;
}

int SetMapAsPlayed(const char* installedName, const char* mapName, const char* user)
{
    // Room for 16 characters and a NUL. The played line may thus become shorter than the 17 spaces
    // of a map never played, which does no harm because the rewrite builds the file anew instead
    // of overwriting in place.
    char now[17] = {};
    CorOSServices::GetDateTimeNow(now);
    return RewriteRecordsOf(installedName, mapName, user, kRecordPlayedLine, now, kRecordValueText);
}

int SetRatingForMap(const char* installedName, const char* mapName, const char* user, int rating)
{
    // The address of the parameter is enough, as the number is turned into text before the call
    // returns.
    return RewriteRecordsOf(installedName, mapName, user, kRecordRatingLine, &rating, kRecordValueNumber);
}
