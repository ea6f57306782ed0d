// install, install-map, inspect and download: what brings content in.
#include <curl/curl.h>

#include <string>

#include "ArchiveInstallerFactory.h"
#include "Console.h"
#include "Cor7zArchive.h"
#include "CorArchiveInstallerBase.h"
#include "CorCommands.h"
#include "DownloadWithStatus.h"
#include "FolderTree.h"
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
    const std::string archive = ExistingFile(line.arguments[0]);
    const std::string user = UserFor(line);
    if (archive.empty())
        return kExitFailure;
    if (user.empty())
        return FailWithoutUser();
    if (IsSevenZipMissing())
        return FailWithoutSevenZip();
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
    if (result != 0)
        return FailedCall("install", "InstallArchive", result,
                          "nothing to install, no target folder for its game, or a user name that is no folder name");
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
    const std::string path = ExistingFile(line.arguments[0]);
    if (path.empty())
        return kExitFailure;
    if (IsSevenZipMissing())
        return FailWithoutSevenZip();
    const std::string user = UserFor(line);
    const std::string password = line.Option("password");
    const Cor7zArchive archive(path.c_str(), line.Has("password") ? password.c_str() : nullptr);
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
    long httpStatus = 0;
    {
        ProgressBar bar;
        result = DownloadFileWithStatus(url.c_str(), file.c_str(), ProgressBar::Report, 0, &httpStatus);
    }
    if (result == -1)
        return FailedCall("download", "DownloadFile", result, "the file " + file + " cannot be written");
    if (result != 0) {
        std::string meaning = curl_easy_strerror(static_cast<CURLcode>(result));
        if (result == CURLE_HTTP_RETURNED_ERROR)
            meaning += ": the server answered " + std::to_string(httpStatus);
        return FailedCall("download", "DownloadFile", result, meaning);
    }
    ShowLine("Downloaded " + url + " to " + file);
    return kExitOk;
}
