/*
 * Runs the player's tasks, one library call or a few each, and puts the outcome into a TaskResult
 * of status and words. Each task fills an options struct that borrows the caller's strings, makes
 * its call and turns the status into a sentence through Done, Cancelled or Failed. The two archive
 * installs share RunInstall, which also tells a stopped download from a stopped install. Failure
 * words and subjects come from the thread's last status, so they must be read before another
 * library call is made.
 */
#include "Tasks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "GameOffer.h"
#include "LibraryList.h"
#include "PlayerWords.h"
#include "StatusWords.h"
#include "UrlName.h"

namespace {

// An empty user goes to the library as null, not as an empty name. The pointer belongs to the
// string passed in, which must outlive its use.
const char* UserOrDefault(const std::string& user)
{
    return user.empty() ? nullptr : user.c_str();
}

// Call it straight after the failed function, on the same thread, since FailureWords fetches the
// subject of the last status.
TaskResult Failed(const char* function, int status, const std::string& what)
{
    TaskResult result;
    result.status = status;
    result.text = what + ": " + FailureWords(function, status);
    return result;
}

TaskResult Done(const std::string& text)
{
    TaskResult result;
    result.text = text;
    return result;
}

// A task the player stopped: no failure to show, but not a success either.
TaskResult Cancelled(const std::string& text)
{
    TaskResult result = Done(text);
    result.status = COR_CANCELLED;
    return result;
}

// The struct starts zeroed, so fields a task does not set are null or 0. It holds pointers into
// installed and user, so both must live until the library call is over.
CorInstallationOptions InstallationOptions(const std::string& installed, const std::string& user)
{
    CorInstallationOptions options{};
    options.size = sizeof options;
    options.installed = installed.c_str();
    options.user = UserOrDefault(user);
    return options;
}

// A path made directly from a std::string would be read in the system's code page on Windows, and
// names beyond ASCII would miss their files.
std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::u8path(utf8);
}

} // namespace

// A check can be stopped in any phase, an install until it is finishing; for every other kind the
// answer is no, whatever the phase.
bool Stoppable(TaskKind kind, int phase)
{
    return kind == TaskKind::kVerify || (kind == TaskKind::kInstall && phase != COR_PHASE_FINISHING);
}

bool NeedsPassword(int status)
{
    return status == COR_PASSWORD_NEEDED || status == COR_HEADERS_ENCRYPTED || status == COR_WRONG_PASSWORD;
}

bool NeedsGame(int status)
{
    return status == COR_UNKNOWN_GAME || status == COR_GAME_UNDECIDED;
}

bool IsSingleMap(const std::string& path)
{
    const std::string ending = ".bsp";
    // A path that is nothing but ".bsp" has no name before the ending and does not count. A web
    // address does not either, even when it ends in .bsp.
    if (path.size() <= ending.size() || IsWebAddress(path))
        return false;
    // Only the path is lowered, as the ending is lower case already. The cast matters because
    // std::tolower is undefined for negative values, which a char beyond ASCII can have.
    for (size_t at = 0; at < ending.size(); ++at)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - ending.size() + at])) != ending[at])
            return false;
    return true;
}

namespace {

// The last status's subject as a string of our own, "" when there is none; the library's copy is
// freed here.
std::string StatusSubject()
{
    char* subject = nullptr;
    CorLastStatus(&subject);
    const std::string text = subject ? subject : "";
    CorFree(subject);
    return text;
}

// Hears the phases of an install, for telling a stopped download from a stopped install.
class PhaseWatch : public TaskWatch {
public:
    // Holds a reference only: the caller's watch must outlive this object, which lives for one
    // CorInstall.
    explicit PhaseWatch(TaskWatch& watch) : mWatch(watch) {}
    static int Callback(const CorProgress* progress, void* context)
    {
        // The context must be a PhaseWatch here, not the caller's watch. The phase is noted first,
        // then the call is passed on to the caller's watch, whose answer decides whether the
        // install stops.
        auto* self = static_cast<PhaseWatch*>(context);
        self->mLastPhase = progress->phase;
        return TaskWatch::Callback(progress, &self->mWatch);
    }
    int LastPhase() const { return mLastPhase; }

protected:
    // Empty because Callback reports to mWatch instead; it is there since the base class demands
    // it.
    void Progressed(const CorProgress&) override {}

private:
    TaskWatch& mWatch;
    int mLastPhase = 0;
};

// CorInstall of options.archive, a file or an address (then name is the
// file it downloads into, in options.downloadFolder), with the words for
// how it went.
TaskResult RunInstall(CorInstallOptions& options, const std::string& name, TaskWatch& watch)
{
    PhaseWatch phases(watch);
    options.progress = &PhaseWatch::Callback;
    options.context = &phases;
    char* installed = nullptr;
    const int status = CorInstall(&options, &installed);
    // Taken right after CorInstall, before anything else can change the last status; on success it
    // becomes the note.
    const std::string subject = StatusSubject();
    TaskResult result;
    result.installed = installed ? installed : "";
    CorFree(installed);
    // The download folder is what marks a download: InstallArchive leaves it null,
    // InstallFromAddress sets it.
    const bool download = options.downloadFolder != nullptr;
    const std::string downloaded = download ? std::string(options.downloadFolder) + "\\" + name : "";
    std::error_code ignored;
    // A stop in a later phase of a download is a stopped install, so it falls through to the cases
    // below.
    if (status == COR_CANCELLED && download && phases.LastPhase() == COR_PHASE_DOWNLOADING) {
        // The library keeps the part only when the server named a version that a later download can continue.
        if (std::filesystem::exists(PathOf(downloaded + ".part"), ignored))
            return Cancelled("The download of " + name + " was cancelled; what arrived is kept in " +
                             options.downloadFolder + ", and installing the same address again resumes it.");
        return Cancelled("The download of " + name + " was cancelled; nothing of it is kept, and a later one "
                         "starts again from the beginning.");
    }
    // A name handed back with the stop: it had begun to replace an earlier
    // installation, which stays listed.
    if (status == COR_CANCELLED && result.installed.empty())
        return Cancelled("The install of " + name + " was cancelled; what it had placed was removed "
                         "and nothing of it is listed.");
    // By now a name has been handed back. It is passed on in the result, since that installation
    // is still listed and its state may have changed.
    if (status == COR_CANCELLED) {
        TaskResult cancelled = Cancelled("The install of " + name + " was cancelled; " + result.installed +
                                         " stays listed: see its state, and install it again or uninstall it.");
        cancelled.installed = result.installed;
        return cancelled;
    }
    result.status = status;
    if (status == COR_OK) {
        result.text = "Installed " + result.installed + ".";
        result.note = subject;
        return result;
    }
    // The finished file in the download folder tells which half failed: with it the words are
    // "Could not install" and the download stays; without it they are "Could not download", with a
    // hint about the part if one is there.
    const bool fetched = download && std::filesystem::exists(PathOf(downloaded), ignored);
    result.text = (download && !fetched ? "Could not download " : "Could not install ") + name + ": " +
                  FailureWords("CorInstall", status);
    if (fetched)
        result.text += " The download stays in " + std::string(options.downloadFolder) + " for another try.";
    else if (download && std::filesystem::exists(PathOf(downloaded + ".part"), ignored))
        result.text += " What arrived is kept in " + std::string(options.downloadFolder) +
                       ", and installing the same address again resumes it.";
    // Asked last, after FailureWords has read the last status. For a download the file on disk is
    // passed, because options.archive holds the address then.
    if (NeedsGame(status))
        result.games = GamesToOfferFor(download ? downloaded : options.archive, options.user, options.password);
    return result;
}

CorInstallOptions InstallOptions(const std::string& archive, const std::string& user, const std::string& password,
                                 const std::string& game)
{
    // Empty password and game become null. The other pointers go into the arguments, so the
    // caller's strings must live until the install returns.
    CorInstallOptions options{};
    options.size = sizeof options;
    options.archive = archive.c_str();
    options.user = UserOrDefault(user);
    options.password = password.empty() ? nullptr : password.c_str();
    options.game = game.empty() ? nullptr : game.c_str();
    return options;
}

} // namespace

TaskResult InstallArchive(const std::string& archive, const std::string& user, TaskWatch& watch,
                          const std::string& password, const std::string& game)
{
    CorInstallOptions options = InstallOptions(archive, user, password, game);
    return RunInstall(options, FileNameOf(archive), watch);
}

TaskResult InstallFromAddress(const std::string& address, const std::string& downloadFolder, const std::string& user,
                              TaskWatch& watch, const std::string& password, const std::string& game)
{
    const std::string name = FileNameFromWebAddress(address);
    // Refused before a folder is made or the library is called. An address without a file name
    // gets a status of its own; text that is no web address counts as a missing argument.
    if (!IsWebAddress(address) || name.empty()) {
        TaskResult result;
        result.status = IsWebAddress(address) ? static_cast<int>(COR_ADDRESS_NAMES_NO_FILE) : COR_MISSING_ARGUMENT;
        result.text = "Could not download " + address +
                      ": the address must be http:// or https:// and end in the archive's file name.";
        return result;
    }
    // With an error code the call does not throw; a folder that exists already is no error.
    std::error_code ignored;
    std::filesystem::create_directories(PathOf(downloadFolder), ignored);
    CorInstallOptions options = InstallOptions(address, user, password, game);
    options.downloadFolder = downloadFolder.c_str();
    return RunInstall(options, name, watch);
}

TaskResult InstallMap(const std::string& map, const std::string& game, const std::string& user, TaskWatch& watch)
{
    // No library install is tried. The status is one that NeedsGame accepts and the games to
    // choose from come along, so the caller can ask and then call again with the chosen game.
    if (game.empty()) {
        TaskResult asked;
        asked.status = COR_UNKNOWN_GAME;
        asked.text = "Could not install " + FileNameOf(map) + ": a single map names no game; choose the game it is "
                     "a map for.";
        asked.games = GamesToOffer({}, SteamGames());
        return asked;
    }
    // The password "" is a temporary that is gone after this statement; InstallOptions makes it
    // null, so no pointer to it remains.
    CorInstallOptions options = InstallOptions(map, user, "", game);
    options.progress = &TaskWatch::Callback;
    options.context = &watch;
    char* installed = nullptr;
    const int status = CorInstallMap(&options, &installed);
    const std::string name = installed ? installed : "";
    CorFree(installed);
    if (status == COR_CANCELLED)
        return Cancelled("The install of " + FileNameOf(map) + " was cancelled; nothing of it was written.");
    TaskResult result = status == COR_OK ? Done("Installed " + name + " for " + GameTitle(game) + ".")
                                         : Failed("CorInstallMap", status, "Could not install " + map);
    // Set on failure too; it is "" when the library handed back no name.
    result.installed = name;
    return result;
}

TaskResult Uninstall(const std::string& installed, const std::string& user, TaskWatch& watch)
{
    CorInstallationOptions options = InstallationOptions(installed, user);
    options.progress = &TaskWatch::Callback;
    options.context = &watch;
    const int status = CorUninstall(&options);
    if (status == COR_CANCELLED)
        return Cancelled("The uninstall of " + installed + " was cancelled; it stays installed.");
    if (status != COR_OK)
        return Failed("CorUninstall", status, "Could not uninstall " + installed);
    // The subject of a success names, one a line, what stayed for other installations.
    std::string text = "Uninstalled " + installed + ".";
    // Must be read before any other library call. An empty subject gives no lines, and the text
    // stays the one sentence.
    std::istringstream shared(StatusSubject());
    for (std::string path; std::getline(shared, path);)
        text += " " + path + " stays: another installation holds it too.";
    return Done(text);
}

TaskResult Play(const std::string& installed, const std::string& map, const std::string& user)
{
    CorInstallationOptions options = InstallationOptions(installed, user);
    // Null when no map is named: the installation is then started as a whole.
    options.map = map.empty() ? nullptr : map.c_str();
    const int status = CorPlay(&options);
    if (status != COR_OK)
        return Failed("CorPlay", status, "Could not start " + (map.empty() ? installed : map));
    if (map.empty())
        return Done("Steam starts " + installed + ".");
    // The map list shows when each map was last played.
    const int recorded = CorSetPlayed(UserOrDefault(user), installed.c_str(), map.c_str());
    // The start has succeeded by now, so the text says that Steam starts the map, while the status
    // is the failed record's.
    if (recorded != COR_OK)
        return Failed("CorSetPlayed", recorded, "Steam starts " + map + ", but the play is not recorded");
    return Done("Steam starts " + map + " of " + installed + ".");
}

TaskResult Verify(const std::string& installed, const std::string& user, TaskWatch& watch)
{
    CorInstallationOptions options = InstallationOptions(installed, user);
    options.progress = &TaskWatch::Callback;
    options.context = &watch;
    LibraryList problems;
    const int status = CorVerify(&options, problems.Out());
    if (status == COR_CANCELLED)
        return Cancelled("The check of " + installed + " was cancelled; checking changes nothing.");
    if (status != COR_OK)
        return Failed("CorVerify", status, "Could not check " + installed);
    const int count = problems.Count();
    TaskResult result;
    if (count == 0) {
        result.text = "Every file of " + installed + " is as it was installed.";
    } else {
        // The call itself succeeded, but files that differ must not count as a success, so the
        // result gets a status of its own and a line for each problem.
        result.status = COR_INCOMPLETE;
        result.text = std::to_string(count) + (count == 1 ? " file" : " files") + " of " + installed +
                      " not as installed (install it again to mend):";
        for (int row = 0; row < count; ++row)
            result.text += "\n" + problems.Text(row, COR_PROBLEM_KIND) + ": " + problems.Text(row, COR_PROBLEM_PATH);
    }
    return result;
}

TaskResult Rate(const std::string& installed, const std::string& map, int stars, const std::string& user)
{
    // The stars become the stored byte before the library is called: 4 give 204, while 6 give -1
    // and are refused below.
    const int rating = RatingOfStars(stars);
    if (rating < 0) {
        TaskResult refused;
        refused.status = COR_MISSING_ARGUMENT;
        refused.text = "Could not rate " + map + ": a rating is 0 (not rated) to " + std::to_string(kMostStars) +
                       " stars, not " + std::to_string(stars) + ".";
        return refused;
    }
    const int status = CorSetRating(UserOrDefault(user), installed.c_str(), map.c_str(), rating);
    if (status != COR_OK)
        return Failed("CorSetRating", status, "Could not rate " + map);
    // 0 stars store the byte 0, which clears the rating, so the words differ from those for a
    // rated map.
    if (stars == 0)
        return Done(map + " is not rated now.");
    return Done("Rated " + map + " " + std::to_string(stars) + (stars == 1 ? " star." : " stars."));
}

// Expects a user's name: with "" the file would be just ".7z", which is why Backup names only the
// folder when no user is given.
std::string BackupFile(const std::string& folder, const std::string& user)
{
    return folder + "\\" + user + ".7z";
}

TaskResult Backup(const std::string& folder, const std::string& user)
{
    const int status = CorBackup(UserOrDefault(user), folder.c_str());
    if (status != COR_OK)
        return Failed("CorBackup", status, "Could not back up the records");
    if (user.empty())
        return Done("The records are backed up in " + folder + ".");
    return Done("The records of " + user + " are backed up in " + BackupFile(folder, user) + ".");
}

TaskResult Restore(const std::string& backup, const std::string& user, bool force)
{
    // force is handed on as it is; whether to ask the player first is left to the caller.
    const int status = CorRestore(UserOrDefault(user), backup.c_str(), force ? 1 : 0);
    if (status != COR_OK)
        return Failed("CorRestore", status, "Could not restore " + FileNameOf(backup));
    return Done("Restored the records of " + FileNameOf(backup) + ".");
}
