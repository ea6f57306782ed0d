// install, install-map, inspect and download: what brings content in.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Console.h"
#include "CorCommands.h"
#include "FailureWords.h"
#include "FileDigest.h"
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
    const std::string path = FullPath(given);
    if (!IsExistingFile(path)) {
        Fail(IsExistingFolder(path) ? given + " is a folder, not a file" : "no file " + given);
        return "";
    }
    return path;
}

// The archive's password from --password or from standard input; false
// after a message when the command line names both.
bool FindPassword(const ParsedCommandLine& line, std::string& password)
{
    if (line.Has("password") && line.Has("password-stdin")) {
        Fail("--password and --password-stdin exclude each other");
        return false;
    }
    password = line.Has("password-stdin") ? ReadSecretLine("Password: ") : line.Option("password");
    return true;
}

bool HasPassword(const ParsedCommandLine& line)
{
    return line.Has("password") || line.Has("password-stdin");
}

// --game must name a game that a file-name prefix names: the installed name
// then begins with that prefix. False after a message.
bool CheckArchiveGame(const ParsedCommandLine& line)
{
    if (!line.Has("game") || !PrefixForGame(line.Option("game")).empty())
        return true;
    Fail("no archive name names the game " + line.Option("game") + "; --game takes " +
         Joined(GamesWithPrefixes()));
    return false;
}

// The options of CorInstall and CorInspect from the command line, with the
// texts they point to.
class ArchiveCall {
public:
    ArchiveCall(const ParsedCommandLine& line, const std::string& archive, const std::string& user,
                const std::string& password)
        : mArchive(archive), mUser(user), mGame(line.Option("game")), mPassword(password), mLog(line.Option("log"))
    {
        options.size = sizeof options;
        options.archive = mArchive.c_str();
        options.user = mUser.c_str();
        options.game = line.Has("game") ? mGame.c_str() : nullptr;
        options.password = HasPassword(line) ? mPassword.c_str() : nullptr;
        options.logFile = line.Has("log") ? mLog.c_str() : nullptr;
    }
    ArchiveCall(const ArchiveCall&) = delete;
    ArchiveCall& operator=(const ArchiveCall&) = delete;

    CorInstallOptions options = {};

private:
    const std::string mArchive, mUser, mGame, mPassword, mLog;
};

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
        .Add(sourceKey, Report::Text(source))
        .Add("game", Report::TextOrNull(found.game))
        .Add("mod_type", ModTypeReport(found.modType));
}

// The rows of CorInspect by key; entries in the order 7-Zip lists them.
struct Inspection {
    std::vector<std::pair<std::string, std::string>> facts;
    std::vector<std::string> entries;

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
        else
            inspection.facts.emplace_back(key, value);
    }
    return inspection;
}

Report InspectionReport(const Inspection& inspection, const std::string& user)
{
    return Report::Object()
        .Add("archive", Report::Text(inspection.Fact("archive")))
        .Add("entries", Report::TextList(inspection.entries))
        .Add("game", Report::TextOrNull(inspection.Fact("game")))
        .Add("mod_type", ModTypeReport(inspection.Number("mod_type")))
        .Add("install_as", ModTypeReport(inspection.Number("install_as")))
        .Add("proper_bundle", Report::Flag(inspection.Fact("proper_bundle") == "1"))
        .Add("content_root", Report::TextOrNull(inspection.Fact("content_root")))
        .Add("marker", Report::TextOrNull(inspection.Fact("marker")))
        .Add("localisation_file", Report::TextOrNull(inspection.Fact("localisation_file")))
        .Add("installer", Report::Text(inspection.Fact("installer")))
        .Add("post_installer", Report::TextOrNull(inspection.Fact("post_installer")))
        .Add("user", Report::TextOrNull(user))
        .Add("target_folder", Report::TextOrNull(inspection.Fact("target_folder")));
}

} // namespace

int InstallCommand(const ParsedCommandLine& line)
{
    const std::string& given = line.arguments[0];
    std::string user;
    std::string password;
    if (line.Has("sha256") && NormalisedSha256(line.Option("sha256")).empty())
        return Fail("--sha256 takes the 64 hex digits of a SHA-256, not " + line.Option("sha256"));
    if (!FindUser(line, user) || !FindPassword(line, password) || !CheckArchiveGame(line))
        return eEXIT_FAILURE;
    if (IsSevenZipMissing())
        return FailWithoutSevenZip();
    const InterruptibleWork interruptible;
    std::unique_ptr<WebArchive> fetched;
    std::string archive;
    if (IsWebAddress(given)) {
        fetched.reset(new WebArchive(given, line));
        if (fetched->Path().empty())
            return fetched->ExitStatus();
        archive = fetched->Path();
    } else {
        archive = ExistingFile(given);
        if (archive.empty())
            return eEXIT_FAILURE;
        if (const int checked = CheckSha256(line, archive, FileNameOf(archive)); checked != eEXIT_OK)
            return checked;
    }
    char* installedName = nullptr;
    int result;
    {
        ProgressBar bar;
        ArchiveCall call(line, archive, user, password);
        call.options.progress = ProgressBar::OnProgress;
        call.options.context = &bar;
        result = CorInstall(&call.options, &installedName);
    }
    const std::string installed = TakeLibraryText(installedName);
    if (result != COR_OK) {
        if (fetched)
            Fail("the archive stays in " + fetched->Path());
        return FailedInstall(result, archive, user, installed);
    }
    if (fetched)
        fetched->Installed();
    return ShowOutcome(line, "Installed " + installed + " for " + user,
                       InstalledReport(installed, user, "archive", archive));
}

// The second family installs archives only: a single map goes through the
// flat InstallBSP, which speaks the ANSI code page. Every word of cor's
// command line fits it, but the current folder that completes the map's
// path, or Steam's name of the user, may not: refused, never a lookalike.
int InstallMapCommand(const ParsedCommandLine& line)
{
    const std::string map = ExistingFile(line.arguments[0]);
    const std::string game = line.Option("game");
    std::string user;
    if (map.empty() || !CheckGameName(game) || !FindUser(line, user))
        return eEXIT_FAILURE;
    AnsiText ansiMap;
    AnsiText ansiUser;
    if (!AnsiNameFromUtf8(map, ansiMap))
        return FailNotInCodePage(map);
    if (!AnsiNameFromUtf8(user, ansiUser))
        return FailNotInCodePage(user);
    InstallProgress progress = {0, 0};
    int result;
    {
        ProgressBar bar;
        result = InstallBSP(ansiMap.c_str(), ansiUser.c_str(), AnsiFromUtf8(game).c_str(), ProgressBar::Report,
                            &progress);
    }
    if (result != COR_OK)
        return FailedCall("install-map", "InstallBSP", result);
    const std::string mapFile = FileNameOf(map);
    return ShowOutcome(line, "Installed " + mapFile + " as a mod of " + game + " for " + user,
                       InstalledReport(MapNameOf(mapFile), user, "map", map));
}

// What an install would do; nothing is extracted, created or recorded.
int InspectCommand(const ParsedCommandLine& line)
{
    const std::string path = ExistingFile(line.arguments[0]);
    std::string user;
    std::string password;
    if (path.empty() || !FindUser(line, user, false) || !FindPassword(line, password) || !CheckArchiveGame(line))
        return eEXIT_FAILURE;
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
    const int result = DownloadWithBar(url, file);
    if (result != COR_OK)
        return FailedDownload(result, url, file);
    return ShowOutcome(line, "Downloaded " + url + " to " + file,
                       Report::Object()
                           .Add("url", Report::Text(url))
                           .Add("file", Report::Text(file))
                           .Add("bytes", Report::Number(FileSize(file))));
}
