// What works on installations already made: listing, maps, plays and
// ratings, starting, checking, removing and saving the records.
#include <string>
#include <vector>

#include "AsciiCase.h"
#include "Console.h"
#include "CorCommands.h"
#include "FolderTree.h"
#include "InstallRecords.h"
#include "MapRecords.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PlacedFileCheck.h"
#include "PathText.h"
#include "Report.h"
#include "UserFolderBackup.h"
#include "corworks.h"

namespace {

struct MapEntry {
    std::string name;
    std::string played; // "" when never played
    int rating;
};

// The map files of an installation; the other records name folders.
std::vector<MapEntry> MapsOf(const std::string& installed, const std::string& user)
{
    InstalledMapRecord* records = nullptr;
    const int count = GetListOfMapsForArchive(user.c_str(), installed.c_str(), &records);
    std::vector<MapEntry> maps;
    for (int i = 0; i < count; ++i) {
        const std::string name = records[i].mapName ? records[i].mapName : "";
        const std::string played = records[i].playedDate;
        if (EndsWithIgnoringCase(name, ".bsp"))
            maps.push_back({name, played.find_first_not_of(' ') == std::string::npos ? "" : played,
                            records[i].rating});
    }
    FreeCorMapList(records, count);
    return maps;
}

std::vector<std::string> RecordLinesOf(const std::string& installed, const std::string& user)
{
    char** lines = nullptr;
    GetLinesForInstalledArchiveFromFile(installed.c_str(), &lines, nullptr, nullptr, user.c_str());
    return TakeLibraryLines(lines);
}

int FailNoInstallation(const std::string& installed, const std::string& user)
{
    return Fail("no installation " + installed + " for " + user);
}

// The user of the command line, with a message when there is none or the
// installation is not recorded for that user; "" then.
std::string UserWithInstallation(const ParsedCommandLine& line, const std::string& installed)
{
    std::string user;
    if (!FindUser(line, user))
        return "";
    if (RecordLinesOf(installed, user).empty()) {
        FailNoInstallation(installed, user);
        return "";
    }
    return user;
}

// A map named on the command line must be a recorded map, named as the
// library matches it (NamesMap): the library changes no record silently when
// none is.
bool HasMapMatching(const std::vector<MapEntry>& maps, const std::string& text)
{
    for (const MapEntry& map : maps)
        if (NamesMap(map.name, text))
            return true;
    return false;
}

// The installation and map arguments of played and rate, checked against the
// records, and the user they belong to; eEXIT_FAILURE after a message when
// either is unknown.
int CheckMapArgument(const ParsedCommandLine& line, std::string& user)
{
    user = UserWithInstallation(line, line.arguments[0]);
    if (user.empty())
        return eEXIT_FAILURE;
    if (!HasMapMatching(MapsOf(line.arguments[0], user), line.arguments[1]))
        return Fail("no map matching \"" + line.arguments[1] + "\" in " + line.arguments[0]);
    return eEXIT_OK;
}

// Only digits, 0 to 255.
bool ParseRating(const std::string& text, int& rating)
{
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    rating = std::stoi(text);
    return rating <= 255;
}

// The last write of the file name in folder; 0 when there is none.
unsigned long long WriteTimeOf(const std::string& folder, const std::string& name)
{
    for (const FolderItem& item : ListFolder(folder))
        if (!item.isFolder && EqualsIgnoringCase(item.name, name))
            return item.writeTime;
    return 0;
}

Report MapReport(const MapEntry& map)
{
    return Report::Object()
        .Add("map", Report::Text(map.name))
        .Add("played", map.played.empty() ? Report::Null() : Report::Text(map.played))
        .Add("rating", Report::Number(map.rating));
}

// The installation's maps that the text names, as the records hold them now:
// those that played and rate changed.
Report MatchingMapsReport(const std::string& installed, const std::string& user, const std::string& text)
{
    Report maps = Report::List();
    for (const MapEntry& map : MapsOf(installed, user))
        if (NamesMap(map.name, text))
            maps.Append(MapReport(map));
    return maps;
}

Report InstallationReport(const std::string& installed, const std::string& user)
{
    return Report::Object().Add("installation", Report::Text(installed)).Add("user", Report::Text(user));
}

} // namespace

int ListCommand(const ParsedCommandLine& line)
{
    std::string user;
    if (!FindUser(line, user))
        return eEXIT_FAILURE;
    char** names = nullptr;
    GetListOfInstalledArchives(&names, user.c_str());
    Report installations = Report::List();
    for (const std::string& name : TakeLibraryLines(names)) {
        if (name.empty()) // the line after the listing's last line break
            continue;
        char* game = nullptr;
        char installedDate[COR_DATE_SIZE] = "";
        const int modType = GetArchiveTypeFromInstalledName(name.c_str(), &game, installedDate, user.c_str());
        installations.Append(Report::Object()
                                 .Add("name", Report::Text(name))
                                 .Add("game", Report::TextOrNull(game))
                                 .Add("mod_type", ModTypeReport(modType))
                                 .Add("installed", modType ? Report::Text(installedDate) : Report::Null()));
        FreeCorInstalledFile(reinterpret_cast<void**>(&game));
    }
    ShowReport(Report::Object().Add("user", Report::Text(user)).Add("installations", installations),
               line.Has("json"));
    return eEXIT_OK;
}

int MapsCommand(const ParsedCommandLine& line)
{
    const std::string& installed = line.arguments[0];
    const std::string user = UserWithInstallation(line, installed);
    if (user.empty())
        return eEXIT_FAILURE;
    Report maps = Report::List();
    for (const MapEntry& map : MapsOf(installed, user))
        maps.Append(MapReport(map));
    ShowReport(InstallationReport(installed, user).Add("maps", maps), line.Has("json"));
    return eEXIT_OK;
}

int PlayedCommand(const ParsedCommandLine& line)
{
    std::string user;
    if (CheckMapArgument(line, user) != eEXIT_OK)
        return eEXIT_FAILURE;
    const int result = SetMapAsPlayed(line.arguments[0].c_str(), line.arguments[1].c_str(), user.c_str());
    if (result != COR_OK)
        return FailedCall("played", "SetMapAsPlayed", result);
    return ShowOutcome(line, "Recorded a play of " + line.arguments[1] + " in " + line.arguments[0],
                       InstallationReport(line.arguments[0], user)
                           .Add("maps", MatchingMapsReport(line.arguments[0], user, line.arguments[1])));
}

int RateCommand(const ParsedCommandLine& line)
{
    int rating = 0;
    if (!ParseRating(line.arguments[2], rating)) {
        Fail("a rating is a number from 0 to 255, not \"" + line.arguments[2] + "\"");
        return eEXIT_USAGE;
    }
    std::string user;
    if (CheckMapArgument(line, user) != eEXIT_OK)
        return eEXIT_FAILURE;
    const int result = SetRatingForMap(line.arguments[0].c_str(), line.arguments[1].c_str(), user.c_str(), rating);
    if (result != COR_OK)
        return FailedCall("rate", "SetRatingForMap", result);
    return ShowOutcome(line, "Rated " + line.arguments[1] + " in " + line.arguments[0] + ": " + std::to_string(rating),
                       InstallationReport(line.arguments[0], user)
                           .Add("maps", MatchingMapsReport(line.arguments[0], user, line.arguments[1])));
}

// Maps and map packs start with a map: the one asked for, else the first
// recorded.
int PlayCommand(const ParsedCommandLine& line)
{
    const std::string& installed = line.arguments[0];
    const std::string user = UserWithInstallation(line, installed);
    if (user.empty())
        return eEXIT_FAILURE;
    char* gameName = nullptr;
    const int modType = GetArchiveTypeFromInstalledName(installed.c_str(), &gameName, nullptr, user.c_str());
    const std::string game = TakeLibraryText(gameName);
    if (modType == eMOD_TYPE_NONE)
        return Fail(installed + " carries no marker naming its game and kind");
    std::string map = MapNameOf(line.Option("map"));
    if (map.empty() && (modType == eMOD_TYPE_MAP || modType == eMOD_TYPE_MAP_PACK)) {
        const std::vector<MapEntry> maps = MapsOf(installed, user);
        if (maps.empty())
            return Fail(installed + " holds no map to start");
        map = MapNameOf(maps.front().name);
    }
    const int result = RunMapOrModForGame(game.c_str(), map.empty() ? nullptr : map.c_str(), installed.c_str(),
                                          static_cast<unsigned>(modType), nullptr);
    if (result != COR_OK)
        return FailedCall("play", "RunMapOrModForGame", result);
    return ShowOutcome(line, "Started " + (map.empty() ? installed : map) + " of " + game + " through Steam",
                       InstallationReport(installed, user)
                           .Add("game", Report::Text(game))
                           .Add("mod_type", ModTypeReport(modType))
                           .Add("map", map.empty() ? Report::Null() : Report::Text(map)));
}

int UninstallCommand(const ParsedCommandLine& line)
{
    const std::string& installed = line.arguments[0];
    std::string user;
    if (!FindUser(line, user))
        return eEXIT_FAILURE;
    const int result = UninstallArchive(installed.c_str(), user.c_str());
    if (result == COR_UNINSTALL_NOT_INSTALLED)
        return FailNoInstallation(installed, user);
    if (result == COR_UNINSTALL_INCOMPLETE)
        return FailedCall("uninstall", "UninstallArchive", result,
                          "files of it are in use or protected; it stays listed, close what uses them and try again");
    if (result != COR_OK)
        return FailedCall("uninstall", "UninstallArchive", result);
    return ShowOutcome(line, "Removed " + installed + " of " + user,
                       InstallationReport(installed, user).Add("removed", Report::Flag(true)));
}

int CleanupCommand(const ParsedCommandLine& line)
{
    CleanupForArchive(line.arguments[0].c_str(), 0);
    return ShowOutcome(line,
                       "Removed the pak and titles files that launching built for " + line.arguments[0] +
                           ", if its game needs them",
                       Report::Object().Add("name", Report::Text(line.arguments[0])).Add("removed", Report::Flag(true)));
}

// Installations made by earlier versions have no manifest: their recorded
// paths are checked for being there.
int VerifyCommand(const ParsedCommandLine& line)
{
    const std::string& installed = line.arguments[0];
    const std::string user = UserWithInstallation(line, installed);
    PlacedFileCheck check;
    if (user.empty() || !CheckPlacedFiles(installed, user, check))
        return eEXIT_FAILURE;
    Report missing = Report::List();
    Report changed = Report::List();
    for (const std::string& path : check.missing)
        missing.Append(Report::Text(path));
    for (const std::string& path : check.changed)
        changed.Append(Report::Text(path));
    ShowReport(InstallationReport(installed, user)
                   .Add("checked", Report::Number(check.checked))
                   .Add("missing", missing)
                   .Add("changed", changed),
               line.Has("json"));
    const size_t faults = check.missing.size() + check.changed.size();
    if (faults == 0)
        return eEXIT_OK;
    return Fail(std::to_string(faults) + " of " + std::to_string(check.checked) + " placed files of " + installed +
                " are missing or changed");
}

int BackupCommand(const ParsedCommandLine& line)
{
    const std::string folder = FullPath(line.arguments[0]);
    if (!IsExistingFolder(folder))
        return Fail("no folder " + line.arguments[0]);
    std::string user;
    if (!FindUser(line, user))
        return eEXIT_FAILURE;
    if (IsSevenZipMissing())
        return FailWithoutSevenZip();
    const std::string archive = JoinPath(folder.c_str(), (user + ".7z").c_str());
    // An older backup stays when no new one could be made: only a changed
    // file tells that one arrived.
    const unsigned long long before = WriteTimeOf(folder, user + ".7z");
    ArchiveUserFolder(folder.c_str(), user.c_str());
    const unsigned long long after = WriteTimeOf(folder, user + ".7z");
    if (after == 0 || after == before)
        return Fail("backup: ArchiveUserFolder made no new " + archive + " (no records for " + user + "?)");
    return ShowOutcome(line, "Saved the records of " + user + " in " + archive,
                       Report::Object().Add("user", Report::Text(user)).Add("backup", Report::Text(archive)));
}

int RestoreCommand(const ParsedCommandLine& line)
{
    const std::string backup = FullPath(line.arguments[0]);
    if (!IsExistingFile(backup))
        return Fail("no backup " + line.arguments[0]);
    std::string user;
    if (!FindUser(line, user))
        return eEXIT_FAILURE;
    if (IsSevenZipMissing())
        return FailWithoutSevenZip();
    UserFolderRestoreOptions options;
    options.replaceNewerRecords = line.Has("force");
    options.intoAnotherUser = line.Has("user");
    const UserFolderRestore restore = RestoreUserFolder(backup, user, options);
    switch (restore.status) {
    case eRESTORE_DONE:
        break;
    case eRESTORE_NOT_A_BACKUP:
        return Fail("restore: " + backup + " is no backup of cor backup (one user's folder of installations)");
    case eRESTORE_OF_ANOTHER_USER:
        return Fail("restore: " + backup + " holds the records of " + restore.backupUser + ", not of " + user +
                    "; name the user they go to with --user (--user " + restore.backupUser + " puts them back)");
    case eRESTORE_OVER_NEWER_RECORDS:
        return Fail("restore: the records of " + Joined(restore.newer) + " changed after the backup was made; " +
                    "nothing was put back (--force puts the backup's in their place)");
    case eRESTORE_INCOMPLETE:
        return Fail("restore: put back " + std::to_string(restore.restored.size()) + " installations of " + user +
                    "; " + Joined(restore.notRestored) + " could not be replaced (in use?) and stay as they were");
    default:
        return Fail("restore: cannot restore " + backup + " for " + user);
    }
    const std::string replaced =
        restore.newer.empty() ? "" : "; replaced newer records of " + Joined(restore.newer);
    return ShowOutcome(line,
                       "Put back the records of " + std::to_string(restore.restored.size()) + " installations of " +
                           user + " from " + backup + replaced,
                       Report::Object()
                           .Add("user", Report::Text(user))
                           .Add("backup", Report::Text(backup))
                           .Add("restored", Report::TextList(restore.restored))
                           .Add("replaced_newer", Report::TextList(restore.newer)));
}
