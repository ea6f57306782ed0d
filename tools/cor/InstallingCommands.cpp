// install, install-map, inspect and download: what brings content in.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AsciiCase.h"
#include "Console.h"
#include "CorCommands.h"
#include "FailureWords.h"
#include "Files.h"
#include "GamePrefixes.h"
#include "Interruption.h"
#include "LibraryList.h"
#include "ProgressBar.h"
#include "Report.h"
#include "TextCodes.h"
#include "UrlName.h"
#include "WebArchive.h"
#include "corworks.h"

namespace {

// The archive or map named on the command line, made absolute; "" (after a
// message) when it is no file.
std::string ExistingFile(const std::string& given)
{
    // Messages quote the path as it was typed, while callers get the absolute one. An empty return
    // means that the message is already out and the caller only has to stop.
    const std::string path = FullPath(given);
    if (!IsExistingFile(path)) {
        Fail(IsExistingFolder(path) ? given + " is a folder, not a file" : "no file " + given);
        return "";
    }
    return path;
}

// The archive's password from --password or from standard input.
std::string PasswordOf(const ParsedCommandLine& line)
{
    return line.Has("password-stdin") ? ReadSecretLine("Password: ") : line.Option("password");
}

// When this is false callers hand the library null for the password; when it is true they hand it
// the text, even an empty one.
bool HasPassword(const ParsedCommandLine& line)
{
    return line.Has("password") || line.Has("password-stdin");
}

bool IsSha256(const std::string& text)
{
    return text.size() == 64 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// --game must name a game that a file-name prefix names: the installed name
// then begins with that prefix. False after a message.
bool CheckArchiveGame(const ParsedCommandLine& line)
{
    const std::string game = line.Option("game");
    if (!line.Has("game") || !PrefixForGame(game).empty())
        return true;
    FailUnknownGame(game, GamesWithPrefixes());
    return false;
}

// What of the archive options cannot fit, whatever the machine holds; false
// after a message, for the usage to follow.
bool ArchiveOptionsFit(const ParsedCommandLine& line)
{
    if (line.Has("password") && line.Has("password-stdin")) {
        Fail("--password and --password-stdin exclude each other");
        return false;
    }
    if (line.Has("sha256") && !IsSha256(line.Option("sha256"))) {
        Fail("--sha256 takes the 64 hex digits of a SHA-256, not " + line.Option("sha256"));
        return false;
    }
    return CheckArchiveGame(line);
}

// The options of CorInstall and CorInspect from the command line, with the
// texts they point to.
class ArchiveCall {
public:
    ArchiveCall(const ParsedCommandLine& line, const std::string& archive, const std::string& user,
                const std::string& password)
        : mArchive(archive), mUser(user), mGame(line.Option("game")), mPassword(password), mLog(line.Option("log")),
          mSha256(line.Option("sha256"))
    {
        options.size = sizeof options;
        options.archive = mArchive.c_str();
        options.user = mUser.c_str();
        options.game = line.Has("game") ? mGame.c_str() : nullptr;
        options.password = HasPassword(line) ? mPassword.c_str() : nullptr;
        options.logFile = line.Has("log") ? mLog.c_str() : nullptr;
        options.sha256 = line.Has("sha256") ? mSha256.c_str() : nullptr;
        options.keepDownload = line.Has("keep-download") ? 1 : 0;
    }
    ArchiveCall(const ArchiveCall&) = delete;
    ArchiveCall& operator=(const ArchiveCall&) = delete;

    CorInstallOptions options = {};

private:
    const std::string mArchive, mUser, mGame, mPassword, mLog, mSha256;
};

// What install adds to the install of a file: its SHA-256, and for an
// address the download. -1 when the failure is none of those.
int FailedCheck(int status, const ParsedCommandLine& line, const std::string& name)
{
    const LibraryCause cause = LastCause();
    if (status == COR_SHA256_MISMATCH)
        return Fail("the SHA-256 of " + name + " is " + cause.subject + ", not the " + AsciiLowerCased(line.Option("sha256")) +
                    " given: nothing was installed",
                    status);
    return -1;
}

// A failure of install from an address: of its download (the part stays
// for the next try), or of the install of what arrived, which stays.
int FailedWebInstall(int status, const ParsedCommandLine& line, const std::string& address,
                     const std::string& downloaded, const std::string& user, const std::string& installed)
{
    if (status == COR_ADDRESS_NAMES_NO_FILE)
        return Fail("install: " + address + " ends in no plain file name (ASCII, no / \\ : * ? \" < > |): fetch it "
                    "with cor download <url> <file>, then install the file");
    const std::string fetched = line.Has("sha256") ? downloaded + ".unchecked" : downloaded;
    const bool arrived = IsExistingFile(downloaded);
    const bool downloading = status == COR_TARGET_BUSY || status == COR_HTTP_ERROR || status == COR_DOWNLOAD_FAILED ||
                             ((status == COR_CANCELLED || status == COR_NOT_WRITTEN) && !arrived);
    if (downloading)
        return FailedDownload(status, address, fetched);
    const int checked = FailedCheck(status, line, FileNameOf(downloaded));
    if (checked >= 0)
        return checked;
    if (arrived)
        Fail("the archive stays in " + downloaded);
    return FailedInstall(status, downloaded, user, installed);
}

// What install and install-map did: the installation as the records now
// name it, with its game and mod type.
Report InstalledReport(const std::string& installed, const std::string& user, const char* sourceKey,
                       const std::string& source)
{
    Installation found;
    FindInstallation(user, installed, found);
    return Report::Object()
        .Add("installation", Report::Text(installed))
        .Add("user", Report::Text(user))
        .Add(sourceKey, PathReport(source))
        .Add("game", Report::TextOrNull(found.game))
        .Add("mod_type", ModTypeReport(found.modType));
}

// The rows of CorInspect by key; entries in the order 7-Zip lists them.
struct Inspection {
    std::vector<std::pair<std::string, std::string>> facts;
    std::vector<std::string> entries;
    std::vector<std::string> gameCandidates;

    std::string Fact(const char* key) const
    {
        for (const auto& fact : facts)
            if (fact.first == key)
                return fact.second;
        return "";
    }
    int Number(const char* key) const { return std::atoi(Fact(key).c_str()); }
};

Inspection InspectionOf(const LibraryList& rows)
{
    Inspection inspection;
    for (int row = 0; row < rows.Count(); ++row) {
        const std::string key = rows.Text(row, COR_INSPECT_KEY);
        const std::string value = rows.Text(row, COR_INSPECT_VALUE);
        if (key == "entry")
            inspection.entries.push_back(value);
        else if (key == "game_candidate")
            inspection.gameCandidates.push_back(value);
        else
            inspection.facts.emplace_back(key, value);
    }
    return inspection;
}

Report InspectionReport(const Inspection& inspection, const std::string& user)
{
    return Report::Object()
        .Add("archive", PathReport(inspection.Fact("archive")))
        .Add("entries", Report::TextList(inspection.entries))
        .Add("game", Report::TextOrNull(inspection.Fact("game")))
        .Add("game_told_by", Report::TextOrNull(inspection.Fact("game_told_by")))
        .Add("game_candidates", Report::TextList(inspection.gameCandidates))
        .Add("install_refused", Report::TextOrNull(inspection.Fact("install_refused")))
        .Add("mod_type", ModTypeReport(inspection.Number("mod_type")))
        .Add("install_as", ModTypeReport(inspection.Number("install_as")))
        .Add("proper_bundle", Report::Flag(inspection.Fact("proper_bundle") == "1"))
        .Add("content_root", Report::TextOrNull(inspection.Fact("content_root")))
        .Add("marker", Report::TextOrNull(inspection.Fact("marker")))
        .Add("localisation_file", Report::TextOrNull(inspection.Fact("localisation_file")))
        .Add("installer", Report::Text(inspection.Fact("installer")))
        .Add("post_installer", Report::TextOrNull(inspection.Fact("post_installer")))
        .Add("user", Report::TextOrNull(user))
        .Add("target_folder", PathReport(inspection.Fact("target_folder")));
}

// The folder the records name for the installed map: where its game reads it.
std::string PlacedMapFolder(const std::string& user, const std::string& installed)
{
    LibraryList maps;
    if (CorListMaps(user.c_str(), installed.c_str(), maps.Out()) != COR_OK || maps.Count() == 0)
        return "";
    const std::string path = maps.Text(0, COR_MAP_PATH);
    return NamedAsOnDisk(path.substr(0, path.find_last_of('\\')));
}

} // namespace

// An address is handed to the library as it is: the library downloads it
// into the download folder, checks it and installs it.
int InstallCommand(const ParsedCommandLine& line)
{
    const std::string& given = line.arguments[0];
    if (!ArchiveOptionsFit(line))
        return eEXIT_USAGE;
    std::string user;
    if (!FindUser(line, user))
        return eEXIT_FAILURE;
    const std::string password = PasswordOf(line);
    if (IsSevenZipMissing())
        return FailWithoutSevenZip();
    const InterruptibleWork interruptible;
    const bool web = IsWebAddress(given);
    const std::string folder = web ? DownloadFolder() : "";
    const std::string archive = web ? given : ExistingFile(given);
    if (archive.empty() || (web && folder.empty()))
        return eEXIT_FAILURE;
    char* installedName = nullptr;
    int result;
    {
        ProgressBar bar;
        ArchiveCall call(line, archive, user, password);
        call.options.downloadFolder = web ? folder.c_str() : nullptr;
        call.options.progress = ProgressBar::OnProgress;
        call.options.context = &bar;
        result = CorInstall(&call.options, &installedName);
    }
    // What the game needs to read the installation, said after the first
    // install into a folder it reads only when set to.
    const std::string note = result == COR_OK ? LastCause().subject : "";
    const std::string installed = TakeLibraryText(installedName);
    const std::string downloaded = web ? JoinPath(folder, FileNameFromWebAddress(given)) : archive;
    if (result != COR_OK && web)
        return FailedWebInstall(result, line, given, downloaded, user, installed);
    if (result != COR_OK) {
        const int checked = FailedCheck(result, line, FileNameOf(archive));
        return checked >= 0 ? checked : FailedInstall(result, archive, user, installed);
    }
    return ShowOutcome(line, "Installed " + installed + " for " + user + (note.empty() ? "" : "\n" + note),
                       InstalledReport(installed, user, "archive", downloaded).Add("note", Report::TextOrNull(note)));
}

int InstallMapCommand(const ParsedCommandLine& line)
{
    const std::string game = line.Option("game");
    if (!CheckGameName(game))
        return eEXIT_USAGE;
    const std::string map = ExistingFile(line.arguments[0]);
    std::string user;
    if (map.empty() || !FindUser(line, user))
        return eEXIT_FAILURE;
    char* installedName = nullptr;
    int result;
    {
        ProgressBar bar;
        ArchiveCall call(line, map, user, "");
        call.options.progress = ProgressBar::OnProgress;
        call.options.context = &bar;
        result = CorInstallMap(&call.options, &installedName);
    }
    const std::string installed = TakeLibraryText(installedName);
    if (result != COR_OK)
        return FailedCall("install-map", "CorInstallMap", result);
    const std::string folder = PlacedMapFolder(user, installed);
    return ShowOutcome(line,
                       "Installed " + FileNameOf(map) + " for " + GameTitleOf(game) +
                           (folder.empty() ? "" : " into " + folder) + " for " + user,
                       InstalledReport(installed, user, "map", map));
}

// What an install would do; nothing is extracted, created or recorded.
int InspectCommand(const ParsedCommandLine& line)
{
    const std::string& given = line.arguments[0];
    if (IsWebAddress(given)) {
        Fail("inspect reads a file, not an address: fetch it with cor download " + given +
             " <file> and inspect that, or install it at once with cor install " + given);
        return eEXIT_USAGE;
    }
    if (!ArchiveOptionsFit(line))
        return eEXIT_USAGE;
    const std::string path = ExistingFile(given);
    std::string user;
    if (path.empty() || !FindUser(line, user, false))
        return eEXIT_FAILURE;
    const std::string password = PasswordOf(line);
    if (IsSevenZipMissing())
        return FailWithoutSevenZip();
    // What an archive is does not depend on Steam, but the call wants a
    // user: without one, the records every user shares stand in.
    const std::string callUser = user.empty() ? "common" : user;
    const ArchiveCall call(line, path, callUser, password);
    LibraryList rows;
    const int result = CorInspect(&call.options, rows.Out());
    if (result == COR_ARCHIVE_DAMAGED || result == COR_HEADERS_ENCRYPTED || result == COR_WRONG_PASSWORD)
        return Fail("7-Zip listed nothing in " + line.arguments[0] + ": no archive, or a wrong password");
    if (result != COR_OK)
        return FailedCall("inspect", "CorInspect", result);
    ShowReport(InspectionReport(InspectionOf(rows), user), line.Has("json"));
    return eEXIT_OK;
}

int DownloadCommand(const ParsedCommandLine& line)
{
    const std::string& url = line.arguments[0];
    const std::string file = FullPath(line.arguments[1]);
    const InterruptibleWork interruptible;
    const int result = DownloadWithBar(url, file, line);
    if (result != COR_OK)
        return FailedDownload(result, url, file);
    return ShowOutcome(line, "Downloaded " + url + " to " + file,
                       Report::Object()
                           .Add("url", Report::Text(url))
                           .Add("file", PathReport(file))
                           .Add("bytes", Report::Number(FileSize(file))));
}
