// install, install-map, inspect and download: what brings content in.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "ArchiveInstallerFactory.h"
#include "Console.h"
#include "Cor7zArchive.h"
#include "CorArchiveInstallerBase.h"
#include "CorCommands.h"
#include "CorOSServices.h"
#include "DownloadWithStatus.h"
#include "FailureWords.h"
#include "FileDigest.h"
#include "FolderTree.h"
#include "InstallWithObserver.h"
#include "Interruption.h"
#include "MarkerNames.h"
#include "PathRules.h"
#include "PathText.h"
#include "ProgressBar.h"
#include "Report.h"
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

// The archive as --game names its game: the library reads the game from the
// file name's prefix, so an archive whose name does not carry it is used
// through a hard link (a copy across drives) named with the prefix, in a
// scratch folder of this process; the installed name then carries it too.
class ArchiveForGame {
public:
    ArchiveForGame(const std::string& archive, const ParsedCommandLine& line) : mPath(archive)
    {
        if (!line.Has("game") || archive.empty())
            return;
        const std::string game = line.Option("game");
        const std::string prefix = GamePrefixFor(game);
        if (prefix.empty()) {
            Fail("no archive name names the game " + game + "; --game takes " + Joined(GamesNamedByPrefixes()));
            mPath.clear();
            return;
        }
        const std::string name = FileNameOf(archive.c_str());
        if (GameNameFromPrefix(name.c_str()) == game)
            return;
        const char* temp = CorOSServices::GetTempFolder();
        mFolder = JoinPath(temp ? temp : "", ("cor-" + std::to_string(GetCurrentProcessId())).c_str());
        mPath = JoinPath(mFolder.c_str(), (prefix + name).c_str());
        CreateDirectoryA(mFolder.c_str(), nullptr);
        if (!temp || (!CreateHardLinkA(mPath.c_str(), archive.c_str(), nullptr) &&
                      !CopyFileA(archive.c_str(), mPath.c_str(), TRUE))) {
            Fail("cannot name " + archive + " for the game " + game + " in " + mFolder);
            mPath.clear();
        }
    }
    ~ArchiveForGame()
    {
        if (mFolder.empty())
            return;
        DeleteFileA(JoinPath(mFolder.c_str(), FileNameOf(mPath.c_str()).c_str()).c_str());
        RemoveDirectoryA(mFolder.c_str());
    }
    ArchiveForGame(const ArchiveForGame&) = delete;
    ArchiveForGame& operator=(const ArchiveForGame&) = delete;

    // "" when --game named no game that a prefix names, after a message.
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
    std::string mFolder; // the scratch folder; empty when the archive is used as it is
};

Report EntriesReport(const Cor7zArchive& archive)
{
    Report entries = Report::List();
    for (const Cor7zArchiveEntry* entry : archive.GetAllEntries()) {
        const std::string path = entry->GetPath() ? entry->GetPath() : "";
        entries.Append(Report::Text(entry->GetType() == e7Z_ENTRY_FOLDER ? path + "\\" : path));
    }
    return entries;
}

Report TextOrNullWhenEmpty(const std::string& text)
{
    return text.empty() ? Report::Null() : Report::Text(text);
}

// What install and install-map did: the installation as the records now
// name it, with its game and mod type.
Report InstalledReport(const std::string& installed, const std::string& user, const char* sourceKey,
                       const std::string& source)
{
    char* game = nullptr;
    const int modType = GetArchiveTypeFromInstalledName(installed.c_str(), &game, nullptr, user.c_str());
    return Report::Object()
        .Add("installation", Report::Text(installed))
        .Add("user", Report::Text(user))
        .Add(sourceKey, Report::Text(source))
        .Add("game", TextOrNullWhenEmpty(TakeLibraryText(game)))
        .Add("mod_type", ModTypeReport(modType));
}

} // namespace

int InstallCommand(const ParsedCommandLine& line)
{
    const std::string& given = line.arguments[0];
    std::string user;
    std::string password;
    if (line.Has("sha256") && NormalisedSha256(line.Option("sha256")).empty())
        return Fail("--sha256 takes the 64 hex digits of a SHA-256, not " + line.Option("sha256"));
    if (!FindUser(line, user) || !FindPassword(line, password))
        return eEXIT_FAILURE;
    if (IsSevenZipMissing())
        return FailWithoutSevenZip();
    const InterruptibleWork interruptible;
    std::unique_ptr<WebArchive> fetched;
    std::string givenPath;
    if (IsWebAddress(given)) {
        fetched.reset(new WebArchive(given, line));
        if (fetched->Path().empty())
            return fetched->ExitStatus();
        givenPath = fetched->Path();
    } else {
        givenPath = ExistingFile(given);
        if (givenPath.empty())
            return eEXIT_FAILURE;
        if (const int checked = CheckSha256(line, givenPath); checked != eEXIT_OK)
            return checked;
    }
    const ArchiveForGame named(givenPath, line);
    const std::string& archive = named.Path();
    if (archive.empty())
        return eEXIT_FAILURE;
    int result;
    {
        ProgressBar bar;
        result = InstallArchiveWithObserver(archive.c_str(), user.c_str(),
                                            HasPassword(line) ? password.c_str() : nullptr, bar.Observer());
    }
    if (result != COR_OK) {
        if (fetched)
            std::fprintf(stderr, "cor: the archive stays in %s\n", fetched->Path().c_str());
        return FailedInstall(result, archive, user);
    }
    if (fetched)
        fetched->Installed();
    const std::string installed = FileNameOf(archive.c_str());
    return ShowOutcome(line, "Installed " + installed + " for " + user,
                       InstalledReport(installed, user, "archive", archive));
}

int InstallMapCommand(const ParsedCommandLine& line)
{
    const std::string map = ExistingFile(line.arguments[0]);
    const std::string game = line.Option("game");
    std::string user;
    if (map.empty() || !CheckGameName(game) || !FindUser(line, user))
        return eEXIT_FAILURE;
    InstallProgress progress = {0, 0};
    int result;
    {
        ProgressBar bar;
        result = InstallBSP(map.c_str(), user.c_str(), game.c_str(), ProgressBar::Report, &progress);
    }
    if (result != COR_OK)
        return FailedCall("install-map", "InstallBSP", result);
    const std::string mapFile = FileNameOf(map.c_str());
    return ShowOutcome(line, "Installed " + mapFile + " as a mod of " + game + " for " + user,
                       InstalledReport(MapNameOf(mapFile), user, "map", map));
}

// Lists and analyses the archive as an install would, and asks for the
// target folder; nothing is extracted, created or recorded.
int InspectCommand(const ParsedCommandLine& line)
{
    const ArchiveForGame named(ExistingFile(line.arguments[0]), line);
    const std::string& path = named.Path();
    std::string user;
    std::string password;
    if (path.empty() || !FindUser(line, user, false) || !FindPassword(line, password))
        return eEXIT_FAILURE;
    if (IsSevenZipMissing())
        return FailWithoutSevenZip();
    const Cor7zArchive archive(path.c_str(), HasPassword(line) ? password.c_str() : nullptr);
    if (archive.GetAllEntries().empty())
        return Fail("7-Zip listed nothing in " + line.arguments[0] +
                    ": no archive, or a wrong password");
    const CorArchiveProperties& properties = *archive.GetArchiveProperties();
    const ArchiveInstallerChoice choice = ChooseArchiveInstaller(archive);
    const std::string game = archive.GetGameName();
    Report report = Report::Object();
    report.Add("archive", Report::Text(path))
        .Add("entries", EntriesReport(archive))
        .Add("game", TextOrNullWhenEmpty(game))
        .Add("mod_type", ModTypeReport(archive.GetModType()))
        .Add("install_as", ModTypeReport(archive.GetInstallAsType()))
        .Add("proper_bundle", Report::Flag(archive.IsProperBundle()))
        .Add("content_root", TextOrNullWhenEmpty(properties.bundleRoot))
        .Add("marker", Report::TextOrNull(properties.markerEntry ? properties.markerEntry->GetPath() : nullptr))
        .Add("localisation_file", TextOrNullWhenEmpty(archive.GetLocalizationFileName()))
        .Add("installer", Report::Text(choice.structured ? "with structure" : "without structure"))
        .Add("post_installer", TextOrNullWhenEmpty(PostInstallerKindName(choice.postInstaller)))
        .Add("user", TextOrNullWhenEmpty(user))
        .Add("target_folder", TextOrNullWhenEmpty(GetTargetFolderForArchive(&archive, game.c_str(), user.c_str())));
    ShowReport(report, line.Has("json"));
    return eEXIT_OK;
}

int DownloadCommand(const ParsedCommandLine& line)
{
    const std::string& url = line.arguments[0];
    const std::string file = FullPath(line.arguments[1]);
    const InterruptibleWork interruptible;
    int result;
    long httpStatus = 0;
    {
        ProgressBar bar;
        result = DownloadWithObserver(url.c_str(), file.c_str(), bar.Observer(), &httpStatus);
    }
    if (result != COR_OK)
        return FailedDownload(result, httpStatus, url, file);
    return ShowOutcome(line, "Downloaded " + url + " to " + file,
                       Report::Object()
                           .Add("url", Report::Text(url))
                           .Add("file", Report::Text(file))
                           .Add("bytes", Report::Number(FileSize(file))));
}
