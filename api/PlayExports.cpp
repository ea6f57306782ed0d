// Plays and ratings of a map, starting an installation through Steam, and
// the clean-up after it, in UTF-8.
#include <string>

#include "AsciiCase.h"
#include "CallInstallation.h"
#include "CallLog.h"
#include "CorStorePrefs.h"
#include "ExportCall.h"
#include "FolderTree.h"
#include "InstallRecords.h"
#include "MapRecords.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PathText.h"
#include "StatusDetail.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// SetMapAsPlayed's and SetRatingForMap's statuses as the second family's.
int MapRecordStatus(int result, const CallInstallation& installation)
{
    switch (result) {
    case COR_OK:
        return COR_OK;
    case COR_RECORD_NOT_WRITTEN:
        return COR_NOT_WRITTEN;
    default:
        SetCallStatus(COR_NOT_INSTALLED, AnsiToUtf8(installation.installed));
        return COR_NOT_INSTALLED;
    }
}

// Runs record (one of the two record functions, given the ANSI names) for
// the map of the installation, once both are known to be recorded: the
// record functions change nothing and say nothing when no map matches.
template <typename Record>
int RecordForMap(const char* utf8User, const char* utf8Installed, const char* utf8Map, Record record)
{
    CallInstallation installation;
    int status = FindCallInstallation(utf8User, utf8Installed, installation);
    AnsiText path;
    if (status == COR_OK)
        status = FindCallMap(installation, utf8Map, path);
    if (status != COR_OK)
        return status;
    // The record functions match the name as FindCallMap did.
    AnsiText map;
    ArgumentToAnsi(utf8Map, map);
    return MapRecordStatus(record(installation.installed.c_str(), map.c_str(), installation.user.c_str()),
                           installation);
}

AnsiText FirstMapPath(const CallInstallation& installation)
{
    for (const RecordText* record : installation.MapRecords())
        if (EndsWithIgnoringCase(record->Path(), ".bsp"))
            return AnsiText(record->Path());
    return AnsiText();
}

// A bundle's own menu offers something to start only through the chapters
// that a Source bundle's install writes; a GoldSrc bundle or a single map
// run whole would open a menu with nothing to start.
bool OffersChapters(const CallInstallation& installation)
{
    return !installation.records.empty() &&
           IsExistingFile(JoinPath(installation.records.front().Path().c_str(), "cfg\\chapter1.cfg"));
}

// The map a play starts: the one named, as its record names it; else for
// maps, map packs and bundles without chapters the first recorded; "" for a
// mod or a bundle run whole.
int MapToStart(const CallInstallation& installation, int modType, const char* utf8Map, AnsiText& map)
{
    AnsiText path;
    if (utf8Map) {
        const int status = FindCallMap(installation, utf8Map, path);
        if (status != COR_OK)
            return status;
    } else if (modType == eMOD_TYPE_MAP || modType == eMOD_TYPE_MAP_PACK) {
        path = FirstMapPath(installation);
        if (path.empty()) {
            SetCallStatus(COR_NO_SUCH_MAP, AnsiToUtf8(installation.installed));
            return COR_NO_SUCH_MAP;
        }
    } else if (modType == eMOD_TYPE_BUNDLE && !OffersChapters(installation)) {
        path = FirstMapPath(installation);
    }
    map = AnsiText(path.empty() ? "" : MapNameOf(FileNameOf(path.c_str())));
    return COR_OK;
}

// Only what the list shows as installed is started: an install that did not
// finish, or files that are gone, would start a game that cannot run it.
int RunnableStatus(const CallInstallation& installation, const char* utf8Installed)
{
    switch (StandingOf(installation.installed.Text(), installation.user.Text())) {
    case InstallationStanding::kIncomplete:
        SetStatusDetail(COR_INCOMPLETE, utf8Installed);
        return COR_INCOMPLETE;
    case InstallationStanding::kMissing:
        SetStatusDetail(COR_FILES_MISSING, utf8Installed);
        return COR_FILES_MISSING;
    default:
        return COR_OK;
    }
}

int Play(const CorInstallationOptions& options)
{
    CallInstallation installation;
    const int status = FindCallInstallation(options.user, options.installed, installation);
    if (status != COR_OK)
        return status;
    const int runnable = RunnableStatus(installation, options.installed);
    if (runnable != COR_OK)
        return runnable;
    char* gameName = nullptr;
    const int modType = GetArchiveTypeFromInstalledName(installation.installed.c_str(), &gameName, nullptr,
                                                        installation.user.c_str());
    const std::string game = TakeOwnedString(gameName);
    // Records without a marker name no game to start.
    if (modType == eMOD_TYPE_NONE) {
        SetStatusDetail(COR_FAILED, options.installed);
        return COR_FAILED;
    }
    AnsiText map;
    const int mapStatus = MapToStart(installation, modType, options.map, map);
    if (mapStatus != COR_OK)
        return mapStatus;
    if (TakeOwnedString(CorStorePrefs::GetSteamExe()).empty())
        return COR_NO_STEAM;
    if (RunMapOrModForGame(game.c_str(), map.empty() ? nullptr : map.c_str(), installation.installed.c_str(),
                           static_cast<unsigned>(modType), nullptr) != COR_OK) {
        SetStatusDetail(COR_FAILED, options.installed);
        return COR_FAILED;
    }
    if (!map.empty())
        SetCallStatus(COR_OK, AnsiToUtf8(map));
    return COR_OK;
}

int Cleanup(const char* name)
{
    if (!name || !*name)
        return COR_MISSING_ARGUMENT;
    AnsiText ansi;
    if (!ArgumentToAnsi(name, ansi))
        return COR_NOT_IN_CODE_PAGE;
    CleanupForArchive(ansi.c_str(), 0);
    return COR_OK;
}

} // namespace

int CorSetPlayed(const char* user, const char* installed, const char* map)
{
    return GuardedCall([&]() -> int { return RecordForMap(user, installed, map, SetMapAsPlayed); });
}

int CorSetRating(const char* user, const char* installed, const char* map, int rating)
{
    return GuardedCall([&]() -> int {
        if (rating < 0 || rating > 255) {
            SetStatusDetail(COR_MISSING_ARGUMENT, "rating");
            return COR_MISSING_ARGUMENT;
        }
        return RecordForMap(user, installed, map, [rating](const char* name, const char* mapName, const char* owner) {
            return SetRatingForMap(name, mapName, owner, rating);
        });
    });
}

int CorPlay(const CorInstallationOptions* options)
{
    return GuardedCall([&] { return LoggedCall(options, kFirstInstallationOptionsSize, Play); });
}

int CorCleanup(const char* name)
{
    return GuardedCall([&]() -> int { return Cleanup(name); });
}

int CorCleanupWithOptions(const CorInstallationOptions* options)
{
    return GuardedCall([&] {
        return LoggedCall(options, kFirstInstallationOptionsSize,
                          [](const CorInstallationOptions& read) { return Cleanup(read.installed); });
    });
}
