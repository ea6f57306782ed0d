// install, install-map, inspect and download: what brings content in.
#include <windows.h>

#include <string>

#include "ArchiveInstallerFactory.h"
#include "Console.h"
#include "Cor7zArchive.h"
#include "CorArchiveInstallerBase.h"
#include "CorCommands.h"
#include "CorOSServices.h"
#include "FolderTree.h"
#include "MarkerNames.h"
#include "PathText.h"
#include "Report.h"
#include "corworks.h"

namespace {

// The archive or map named on the command line, made absolute; "" (after a
// message) when it is no file.
std::string ExistingFile(const std::string& given)
{
    const std::string path = FullPath(given);
    if (!IsExistingFile(path)) {
        Fail("no file " + given);
        return "";
    }
    return path;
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
            std::string games;
            for (const std::string& known : GamesNamedByPrefixes())
                games += (games.empty() ? "" : ", ") + known;
            Fail("no archive name names the game " + game + "; --game takes " + games);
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

const char* PostInstallerName(ePOST_INSTALLER_KIND kind)
{
    switch (kind) {
    case ePOST_INSTALLER_SOURCE_MOD:
        return "Source mod";
    case ePOST_INSTALLER_SOURCE_BUNDLE:
        return "Source bundle";
    case ePOST_INSTALLER_GOLDSRC_BUNDLE:
        return "GoldSrc bundle";
    default:
        return nullptr;
    }
}

Report TypeReport(int modType)
{
    return Report::Object().Add("number", Report::Number(modType)).Add("name", Report::Text(ModTypeName(modType)));
}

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

} // namespace

int InstallCommand(const ParsedCommandLine& line)
{
    const ArchiveForGame named(ExistingFile(line.arguments[0]), line);
    const std::string& archive = named.Path();
    const std::string user = UserFor(line);
    if (archive.empty())
        return kExitFailure;
    if (user.empty())
        return FailWithoutUser();
    const std::string password = line.Option("password");
    InstallProgress progress = {0, 0};
    int result;
    {
        ProgressBar bar;
        result = InstallArchive(archive.c_str(), user.c_str(), line.Has("password") ? password.c_str() : nullptr,
                                ProgressBar::Report, &progress);
    }
    if (result == -3)
        return FailedCall("install", "InstallArchive", result,
                          "7-Zip could not extract the archive: a wrong password or a damaged archive");
    if (result == COR_INSTALL_INCOMPLETE)
        return FailedCall("install", "InstallArchive", result,
                          "some files did not arrive; what did is recorded and can be uninstalled");
    if (result != 0)
        return FailedCall("install", "InstallArchive", result,
                          "nothing to install, no target folder for its game (name it with --game), a placed path "
                          "of 260 characters or more, or a user name that is no folder name");
    ShowLine("Installed " + FileNameOf(archive.c_str()) + " for " + user);
    return kExitOk;
}

int InstallMapCommand(const ParsedCommandLine& line)
{
    const std::string map = ExistingFile(line.arguments[0]);
    const std::string user = UserFor(line);
    const std::string game = line.Option("game");
    if (map.empty())
        return kExitFailure;
    if (user.empty())
        return FailWithoutUser();
    InstallProgress progress = {0, 0};
    int result;
    {
        ProgressBar bar;
        result = InstallBSP(map.c_str(), user.c_str(), game.c_str(), ProgressBar::Report, &progress);
    }
    if (result != 0)
        return FailedCall("install-map", "InstallBSP", result,
                          "an unknown game or user, a folder of that name already taken, or the copy failed");
    ShowLine("Installed " + FileNameOf(map.c_str()) + " as a mod of " + game + " for " + user);
    return kExitOk;
}

// Lists and analyses the archive as an install would, and asks for the
// target folder; nothing is extracted, created or recorded.
int InspectCommand(const ParsedCommandLine& line)
{
    const ArchiveForGame named(ExistingFile(line.arguments[0]), line);
    const std::string& path = named.Path();
    if (path.empty())
        return kExitFailure;
    const std::string user = UserFor(line);
    const std::string password = line.Option("password");
    const Cor7zArchive archive(path.c_str(), line.Has("password") ? password.c_str() : nullptr);
    if (archive.GetAllEntries().empty())
        return Fail("7-Zip listed nothing in " + line.arguments[0] +
                    ": no archive, a wrong password, or 7zr.exe not on the search path");
    const CorArchiveProperties& properties = *archive.GetArchiveProperties();
    const ArchiveInstallerChoice choice = ChooseArchiveInstaller(archive);
    const std::string game = archive.GetGameName();
    Report report = Report::Object();
    report.Add("archive", Report::Text(path))
        .Add("entries", EntriesReport(archive))
        .Add("game", TextOrNullWhenEmpty(game))
        .Add("mod_type", TypeReport(archive.GetModType()))
        .Add("install_as", TypeReport(archive.GetInstallAsType()))
        .Add("proper_bundle", Report::Flag(archive.IsProperBundle()))
        .Add("content_root", Report::Text(properties.bundleRoot))
        .Add("marker", Report::TextOrNull(properties.markerEntry ? properties.markerEntry->GetPath() : nullptr))
        .Add("localisation_file", TextOrNullWhenEmpty(archive.GetLocalizationFileName()))
        .Add("installer", Report::Text(choice.structured ? "with structure" : "without structure"))
        .Add("post_installer", Report::TextOrNull(PostInstallerName(choice.postInstaller)))
        .Add("user", TextOrNullWhenEmpty(user))
        .Add("target_folder", TextOrNullWhenEmpty(GetTargetFolderForArchive(&archive, game.c_str(), user.c_str())));
    ShowReport(report, line.Has("json"));
    return kExitOk;
}

int DownloadCommand(const ParsedCommandLine& line)
{
    const std::string& url = line.arguments[0];
    const std::string file = FullPath(line.arguments[1]);
    int result;
    {
        ProgressBar bar;
        result = DownloadFile(url.c_str(), file.c_str(), ProgressBar::Report, 0);
    }
    if (result == -1)
        return FailedCall("download", "DownloadFile", result, "the file " + file + " cannot be written");
    if (result == 22)
        return FailedCall("download", "DownloadFile", result, "the server answered with an HTTP error");
    if (result != 0)
        return FailedCall("download", "DownloadFile", result, "libcurl's error code");
    ShowLine("Downloaded " + url + " to " + file);
    return kExitOk;
}
