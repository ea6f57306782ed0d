// What works on installations already made: listing, maps, plays and
// ratings, starting, checking, removing and saving the records.
#include <sstream>
#include <string>
#include <vector>

#include "AsciiCase.h"
#include "Console.h"
#include "CorCommands.h"
#include "Files.h"
#include "Interruption.h"
#include "LibraryList.h"
#include "ProgressBar.h"
#include "Report.h"
#include "corworks.h"

namespace {

// One .bsp row of CorListMaps, copied into strings of its own so that it outlives the LibraryList
// it was read from.
struct MapEntry {
    std::string name;
    std::string played; // "" when never played
    int rating;
};

// The map files of an installation (the other records name folders), or
// CorListMaps's failure.
int ReadMaps(const std::string& installed, const std::string& user, std::vector<MapEntry>& maps)
{
    LibraryList rows;
    const int status = CorListMaps(user.c_str(), installed.c_str(), rows.Out());
    // The rows are walked whatever the status is. A caller must look at the returned status to
    // tell a failed listing from an installation that has no .bsp file, since both can leave maps
    // empty.
    for (int row = 0; row < rows.Count(); ++row)
        if (EndsWithIgnoringCase(rows.Text(row, COR_MAP_NAME), ".bsp"))
            maps.push_back({rows.Text(row, COR_MAP_NAME), rows.Text(row, COR_MAP_PLAYED),
                            static_cast<int>(rows.Number(row, COR_MAP_RATING))});
    return status;
}

// Drops the status of ReadMaps, so a failure is not told apart from an empty list. ShowMapRecord
// calls it just after the library has accepted the same installation and user.
std::vector<MapEntry> MapsOf(const std::string& installed, const std::string& user)
{
    std::vector<MapEntry> maps;
    ReadMaps(installed, user, maps);
    return maps;
}

// Shared by played, rate and play, so that a map that is not found is worded the same in each.
int FailNoMap(const std::string& map, const std::string& installed, int status)
{
    return Fail("no map matching \"" + map + "\" in " + installed, status);
}

// A map named as the library matches it: its file name, with or without
// ".bsp", in any letter case.
bool NamesMap(const std::string& fileName, const std::string& text)
{
    // "e1m1.bsp" has 8 characters and "e1m1" has 4, so the sizes differ by the 4 of the extension
    // and the first 4 characters are compared. "e1m10.bsp" has 9 and fails at the size, so a text
    // never matches as a mere beginning of a longer name.
    const bool withExtension = fileName.size() == text.size() + 4 && EndsWithIgnoringCase(fileName, ".bsp");
    // Without the test for an empty text, "" would match a file called just ".bsp".
    return !text.empty() &&
           (EqualsIgnoringCase(fileName, text) || (withExtension && EqualsIgnoringCase(fileName.substr(0, text.size()), text)));
}

// Only digits, 0 to 255.
bool ParseRating(const std::string& text, int& rating)
{
    // At most three digits keep the value within 0 to 999, so std::stoi below cannot throw. The
    // digit test also refuses signs and spaces, which std::stoi would accept.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    rating = std::stoi(text);
    // "256" to "999" get this far and are refused here, when rating has already been written: use
    // rating only after true. Leading zeros are accepted, so "007" is 7.
    return rating <= 255;
}

Report MapReport(const MapEntry& map)
{
    return Report::Object()
        .Add("map", Report::Text(map.name))
        .Add("played", Report::TextOrNull(map.played))
        .Add("rating", Report::Number(map.rating));
}

// The two fields that reports on one installation begin with; the commands add their own after
// them.
Report InstallationReport(const std::string& installed, const std::string& user)
{
    return Report::Object().Add("installation", Report::Text(installed)).Add("user", Report::Text(user));
}

// What played and rate did: the maps that the text names, as the records
// hold them now; or the failure of the call (named by call) after a message.
int ShowMapRecord(const ParsedCommandLine& line, const std::string& user, const char* call, int status,
                  const std::string& sentence)
{
    // Both played and rate take the installation first and the map second, which is why the
    // arguments can be read here by position. A command with another order could not use this
    // method.
    const std::string& installed = line.arguments[0];
    const std::string& text = line.arguments[1];
    if (status == COR_NOT_INSTALLED || status == COR_UNKNOWN_USER)
        return FailNoInstallation(installed, user, status);
    if (status == COR_NO_SUCH_MAP)
        return FailNoMap(text, installed, status);
    if (status != COR_OK)
        return FailedCall(line.command->name, call, status);
    // The maps are read again after the change, so the report shows what the records hold and not
    // what was asked for. The text can match more than one row, hence a list.
    Report maps = Report::List();
    for (const MapEntry& map : MapsOf(installed, user))
        if (NamesMap(map.name, text))
            maps.Append(MapReport(map));
    return ShowOutcome(line, sentence, InstallationReport(installed, user).Add("maps", maps));
}

// The options of the calls on one installation from the command line, with
// the texts they point to.
class InstallationCall {
public:
    // The strings are copied into members before the body takes pointers to them. The
    // installation's name is not copied: options.installed points into line, so line has to
    // outlive this object.
    InstallationCall(const ParsedCommandLine& line, const std::string& user)
        : mUser(user), mLog(line.Option("log")), mMap(line.Option("map"))
    {
        options.size = sizeof options;
        options.installed = line.arguments[0].c_str();
        options.user = mUser.c_str();
        // An option that was not given is passed as null, which keeps it apart from one given with
        // an empty text.
        options.logFile = line.Has("log") ? mLog.c_str() : nullptr;
        options.map = line.Has("map") ? mMap.c_str() : nullptr;
    }
    // A copy's options would still point into the strings of the object it was copied from, and
    // dangle once that one is gone.
    InstallationCall(const InstallationCall&) = delete;
    InstallationCall& operator=(const InstallationCall&) = delete;

    CorInstallationOptions options = {};

private:
    // These are const because options holds pointers into them; assigning a new text could move
    // the characters.
    const std::string mUser, mLog, mMap;
};

// The options of backup and restore, with the log of the command line.
class BackupCall {
public:
    // Works like InstallationCall, but sets just what backup and restore share. Each command adds
    // its own folder or backup path, and that string must live until the library call returns.
    BackupCall(const ParsedCommandLine& line, const std::string& user) : mUser(user), mLog(line.Option("log"))
    {
        options.size = sizeof options;
        options.user = mUser.c_str();
        options.logFile = line.Has("log") ? mLog.c_str() : nullptr;
    }
    BackupCall(const BackupCall&) = delete;
    BackupCall& operator=(const BackupCall&) = delete;

    CorBackupOptions options = {};

private:
    const std::string mUser, mLog;
};

// Collects one column of the rows, in their order, as a list for the report.
Report TextList(const LibraryList& rows, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < rows.Count(); ++row)
        texts.push_back(rows.Text(row, column));
    return Report::TextList(texts);
}

} // namespace

int ListCommand(const ParsedCommandLine& line)
{
    std::string user;
    if (!FindUserOfRecords(line, user))
        return eEXIT_FAILURE;
    LibraryList rows;
    const int status = CorListInstallations(user.c_str(), rows.Out());
    // An unknown user is not treated as a failed call here: it goes on to the check below, which
    // has its own message for a user without records.
    if (status != COR_OK && status != COR_UNKNOWN_USER)
        return FailedCall("list", "CorListInstallations", status);
    if (IsUserWithoutRecords(user, rows.Count()))
        return FailUnlistedUser(user);
    Report installations = Report::List();
    for (int row = 0; row < rows.Count(); ++row) {
        const int modType = static_cast<int>(rows.Number(row, COR_INSTALLATION_MOD_TYPE));
        // An installation by an older version recorded no sizes.
        const long long size = rows.Number(row, COR_INSTALLATION_SIZE);
        // A mod type of 0 makes "installed" null whatever date the row holds. A negative size
        // becomes null, while a size of 0 is reported as 0.
        installations.Append(
            Report::Object()
                .Add("name", Report::Text(rows.Text(row, COR_INSTALLATION_NAME)))
                .Add("game", Report::TextOrNull(rows.Text(row, COR_INSTALLATION_GAME)))
                .Add("mod_type", ModTypeReport(modType))
                .Add("installed", modType ? Report::Text(rows.Text(row, COR_INSTALLATION_DATE)) : Report::Null())
                .Add("state", Report::Text(rows.Text(row, COR_INSTALLATION_STATE)))
                .Add("size", size < 0 ? Report::Null() : Report::Number(size)));
    }
    ShowReport(Report::Object().Add("user", Report::Text(user)).Add("installations", installations),
               line.Has("json"));
    return eEXIT_OK;
}

int MapsCommand(const ParsedCommandLine& line)
{
    const std::string& installed = line.arguments[0];
    std::string user;
    if (!FindUserOfRecords(line, user))
        return eEXIT_FAILURE;
    std::vector<MapEntry> found;
    const int status = ReadMaps(installed, user, found);
    // Whatever the failure was, it is reported as an installation that was not found, with the
    // status passed along. An installation without .bsp files is no failure and gives an empty
    // list.
    if (status != COR_OK)
        return FailNoInstallation(installed, user, status);
    Report maps = Report::List();
    for (const MapEntry& map : found)
        maps.Append(MapReport(map));
    ShowReport(InstallationReport(installed, user).Add("maps", maps), line.Has("json"));
    return eEXIT_OK;
}

int PlayedCommand(const ParsedCommandLine& line)
{
    std::string user;
    if (!FindUserOfRecords(line, user))
        return eEXIT_FAILURE;
    // The sentence passed below is built before the status is looked at; ShowMapRecord uses it
    // just when the call succeeded.
    const int status = CorSetPlayed(user.c_str(), line.arguments[0].c_str(), line.arguments[1].c_str());
    return ShowMapRecord(line, user, "CorSetPlayed", status,
                         "Recorded a play of " + line.arguments[1] + " in " + line.arguments[0]);
}

int RateCommand(const ParsedCommandLine& line)
{
    int rating = 0;
    // The rating is checked before a user is looked up, so a malformed one ends as a usage error
    // and no record is touched.
    if (!ParseRating(line.arguments[2], rating)) {
        Fail("a rating is a number from 0 to 255, not \"" + line.arguments[2] + "\"");
        return eEXIT_USAGE;
    }
    std::string user;
    if (!FindUserOfRecords(line, user))
        return eEXIT_FAILURE;
    const int status = CorSetRating(user.c_str(), line.arguments[0].c_str(), line.arguments[1].c_str(), rating);
    return ShowMapRecord(line, user, "CorSetRating", status,
                         "Rated " + line.arguments[1] + " in " + line.arguments[0] + ": " + std::to_string(rating));
}

// The library picks the map to start when none is asked for, and names it.
int PlayCommand(const ParsedCommandLine& line)
{
    const std::string& installed = line.arguments[0];
    std::string user;
    if (!FindUserOfRecords(line, user))
        return eEXIT_FAILURE;
    Installation found;
    // Looked up before the start because CorPlay hands back no game or mod type, and the checks,
    // the sentence and the report below need them.
    if (!FindInstallation(user, installed, found))
        return FailNoInstallation(installed, user);
    if (found.modType == eMOD_TYPE_NONE)
        return Fail(installed + " carries no marker naming its game and kind");
    const InstallationCall call(line, user);
    const int status = CorPlay(&call.options);
    // Taken straight after CorPlay, before another library call can replace it. After a success it
    // is the map that was started.
    const std::string map = LastCause().subject;
    // The same status has two meanings: the map asked for with --map is not there, or none was
    // asked for and the library found none to pick.
    if (status == COR_NO_SUCH_MAP)
        return line.Has("map") ? FailNoMap(line.Option("map"), installed, status)
                               : Fail(installed + " holds no map to start", status);
    if (status == COR_INCOMPLETE)
        return Fail("play: " + installed + " did not finish installing, so it was not started: install it again or "
                    "uninstall it",
                    status);
    if (status == COR_FILES_MISSING)
        return Fail("play: the folder " + installed + " was installed into is gone, so it was not started: install "
                    "it again or uninstall it",
                    status);
    if (status != COR_OK)
        return FailedCall("play", "CorPlay", status);
    return ShowOutcome(line, "Started " + (map.empty() ? installed : map) + " of " + found.game + " through Steam",
                       InstallationReport(installed, user)
                           .Add("game", Report::Text(found.game))
                           .Add("mod_type", ModTypeReport(found.modType))
                           .Add("map", Report::TextOrNull(map)));
}

int UninstallCommand(const ParsedCommandLine& line)
{
    const std::string& installed = line.arguments[0];
    std::string user;
    if (!FindUserOfRecords(line, user))
        return eEXIT_FAILURE;
    // Created once the user is known and kept until the method returns, so the handler is in place
    // for the whole of CorUninstall. Before this line Ctrl-C ends cor as usual.
    const InterruptibleWork interruptible;
    int status;
    {
        // The bar is declared before call because the options get its address, so it must be
        // destroyed after them. Both are gone before a message is written below.
        ProgressBar bar;
        InstallationCall call(line, user);
        call.options.progress = ProgressBar::OnProgress;
        call.options.context = &bar;
        status = CorUninstall(&call.options);
    }
    if (status == COR_NOT_INSTALLED || status == COR_UNKNOWN_USER)
        return FailNoInstallation(installed, user, status);
    // Once removal has begun it runs to its end: only a stop before it comes back.
    if (status == COR_CANCELLED) {
        // What Fail returns is not used here: a stop by the user ends with eEXIT_INTERRUPTED
        // instead.
        Fail("uninstall: stopped before anything was removed; " + installed + " stays installed", status);
        return eEXIT_INTERRUPTED;
    }
    // The cause names what stayed: a file in use, or a folder the records
    // name that nothing shows to be the installation's own.
    if (status == COR_INCOMPLETE)
        return Fail("uninstall: " + installed + " stays listed; not removed: " + LastCause().subject +
                        " (--log names what was kept and why; a file in use goes with a later uninstall)",
                    status);
    if (status == COR_MANIFEST_UNREADABLE)
        return Fail("uninstall: " + LastCause().subject, status);
    if (status != COR_OK)
        return FailedCall("uninstall", "CorUninstall", status);
    // The subject of a success names, one a line, what stayed for other installations.
    std::string sentence = "Removed " + installed + " of " + user;
    // The subject is split at its line breaks: "a.pak\nb.pak" adds two clauses to the sentence,
    // and an empty subject adds none.
    std::istringstream kept(LastCause().subject);
    for (std::string path; std::getline(kept, path);)
        sentence += "; " + path + " stays: another installation holds it too";
    return ShowOutcome(line, sentence, InstallationReport(installed, user).Add("removed", Report::Flag(true)));
}

// The library does not tell whether anything was there to remove, so the
// report claims no removal.
int CleanupCommand(const ParsedCommandLine& line)
{
    // No user is looked up, unlike in the other commands of this group, so cleanup goes by the
    // name alone.
    const InstallationCall call(line, "");
    const int status = CorCleanupWithOptions(&call.options);
    if (status != COR_OK)
        return FailedCall("cleanup", "CorCleanupWithOptions", status);
    return ShowOutcome(line,
                       "Cleaned up after launching " + line.arguments[0] +
                           ": the pak and titles files a launch built for its game are gone, unless changed since",
                       Report::Object().Add("name", Report::Text(line.arguments[0])));
}

// Installations made by earlier versions have no manifest: their recorded
// paths are checked for being there.
int VerifyCommand(const ParsedCommandLine& line)
{
    const std::string& installed = line.arguments[0];
    std::string user;
    if (!FindUserOfRecords(line, user))
        return eEXIT_FAILURE;
    InstallationCall call(line, user);
    CorCount checked = 0;
    // The library writes the number of files it checked through this pointer, so checked must live
    // until CorVerify returns and is read after it.
    call.options.checked = &checked;
    LibraryList problems;
    const int status = CorVerify(&call.options, problems.Out());
    if (status == COR_NOT_INSTALLED || status == COR_UNKNOWN_USER)
        return FailNoInstallation(installed, user, status);
    // COR_INCOMPLETE passes here so that the problems found are still reported; it is turned into
    // a failure after the report.
    if (status != COR_OK && status != COR_INCOMPLETE)
        return FailedCall("verify", "CorVerify", status);
    Report missing = Report::List();
    Report changed = Report::List();
    // Just the kind "missing" goes into the first list; a problem of another kind counts as
    // changed.
    for (int row = 0; row < problems.Count(); ++row)
        (problems.Text(row, COR_PROBLEM_KIND) == "missing" ? missing : changed)
            .Append(PathReport(problems.Text(row, COR_PROBLEM_PATH)));
    // Shown before success or failure is decided, so the lists are complete with --json too when
    // the command then fails.
    ShowReport(InstallationReport(installed, user)
                   .Add("checked", Report::Number(checked))
                   .Add("missing", missing)
                   .Add("changed", changed),
               line.Has("json"));
    // Comes before the count of problems, because an unfinished installation must fail even when
    // no file of it is missing or changed.
    if (status == COR_INCOMPLETE)
        return Fail(installed + " did not finish installing: install it again or uninstall it");
    if (problems.Count() == 0)
        return eEXIT_OK;
    // The verb follows the number of problems, not of files: 1 of 10 takes "is", 2 of 10 takes
    // "are".
    return Fail(std::to_string(problems.Count()) + " of " + Counted(checked, "placed file") + " of " + installed +
                (problems.Count() == 1 ? " is" : " are") + " missing or changed");
}

int BackupCommand(const ParsedCommandLine& line)
{
    const std::string folder = FullPath(line.arguments[0]);
    // The folder has to exist already; backup does not create it.
    if (!IsExistingFolder(folder))
        return Fail("no folder " + line.arguments[0]);
    std::string user;
    if (!FindUser(line, user))
        return eEXIT_FAILURE;
    if (IsSevenZipMissing())
        return FailWithoutSevenZip();
    // The library is given just the folder and the user and returns no file name, so this must
    // match the name it gives the archive. The messages and the report rely on it.
    const std::string archive = JoinPath(folder, user + ".7z");
    BackupCall call(line, user);
    call.options.folder = folder.c_str();
    const int status = CorBackupWithOptions(&call.options);
    // Gets a message of its own because the likely cause is a user who has no records to save.
    if (status == COR_NOT_WRITTEN)
        return Fail("backup: CorBackupWithOptions made no new " + archive + " (no records for " + user + "?)");
    if (status != COR_OK)
        return FailedCall("backup", "CorBackupWithOptions", status);
    return ShowOutcome(line, "Saved the records of " + user + " in " + archive,
                       Report::Object().Add("user", Report::Text(user)).Add("backup", PathReport(archive)));
}

// Without --user the backup goes only to the user it was made of; naming
// the user asks for the records to go there.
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
    LibraryList restored;
    BackupCall call(line, user);
    // Replaces the user that the constructor set. Null tells the library that no user was asked
    // for, although FindUser found one; that name still serves the messages and the report.
    call.options.user = line.Has("user") ? user.c_str() : nullptr;
    call.options.backup = backup.c_str();
    call.options.force = line.Has("force") ? 1 : 0;
    const int status = CorRestoreWithOptions(&call.options, restored.Out());
    // Kept before anything else calls the library, because several cases below name its subject.
    const LibraryCause cause = LastCause();
    const auto fail = [status](const std::string& text) { return Fail(text, status); };
    switch (status) {
    case COR_OK:
        break;
    case COR_NOT_A_BACKUP:
        return fail("restore: " + backup + " is no backup of cor backup (one user's folder of installations)");
    case COR_BACKUP_OF_ANOTHER_USER:
        // The subject is the user the backup was made of, while user is the one it was about to go
        // to.
        return fail("restore: " + backup + " holds the records of " + cause.subject + ", not of " + user +
                    "; name the user they go to with --user (--user " + cause.subject + " puts them back)");
    case COR_RECORDS_NEWER:
        return fail("restore: the records of " + cause.subject + " changed after the backup was made; " +
                    "nothing was put back (--force puts the backup's in their place)");
    case COR_INCOMPLETE:
        // Part of the work was done: the other installations are back, yet the command fails and
        // shows no report.
        return fail("restore: " + cause.subject + " could not be replaced (in use?) and stay as they were; the " +
                    "backup's other installations of " + user + " were put back");
    default:
        return fail("restore: cannot restore " + backup + " for " + user);
    }
    std::vector<std::string> newer;
    std::vector<std::string> gone;
    // The two tests are independent, so one installation can stand in both lists. Rows in neither
    // are still counted and listed as restored.
    for (int row = 0; row < restored.Count(); ++row) {
        if (restored.Number(row, COR_RESTORED_REPLACED_NEWER))
            newer.push_back(restored.Text(row, COR_RESTORED_NAME));
        if (restored.Number(row, COR_RESTORED_FILES_MISSING))
            gone.push_back(restored.Text(row, COR_RESTORED_NAME));
    }
    // Each part begins with its own separator and is empty when its list is, so a restore with
    // nothing to remark on ends after the backup's path.
    const std::string replaced = newer.empty() ? "" : "; replaced newer records of " + Joined(newer);
    const std::string missing =
        gone.empty() ? "" : "; the files of " + Joined(gone) + " are gone: install them again to play them";
    // Missing game files do not make restore fail: the records are back, and the sentence and
    // "files_missing" name what has to be installed again.
    return ShowOutcome(line,
                       "Put back the records of " + Counted(restored.Count(), "installation") + " of " + user +
                           " from " + backup + replaced + missing,
                       Report::Object()
                           .Add("user", Report::Text(user))
                           .Add("backup", PathReport(backup))
                           .Add("restored", TextList(restored, COR_RESTORED_NAME))
                           .Add("replaced_newer", Report::TextList(newer))
                           .Add("files_missing", Report::TextList(gone)));
}
