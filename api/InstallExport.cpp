// CorInstall: one archive installed for one user, in UTF-8, from a file or
// from a web address; CorInstallMap: one map file.
#include <windows.h>

#include <string>
#include <vector>

#include "CallArchive.h"
#include "CallDownload.h"
#include "CallLog.h"
#include "CallProgress.h"
#include "CallUser.h"
#include "ExportCall.h"
#include "FolderTree.h"
#include "GameTable.h"
#include "InstallMap.h"
#include "InstallRecords.h"
#include "InstallWithObserver.h"
#include "OwnedString.h"
#include "PathText.h"
#include "StatusDetail.h"
#include "UrlName.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// InstallArchive's statuses as the second family's: a failure tells its cause.
int InstallStatus(int result)
{
    switch (result) {
    case COR_OK:
        return COR_OK;
    case COR_INSTALL_INCOMPLETE:
        return COR_INCOMPLETE;
    case COR_CANCELLED:
        return COR_CANCELLED;
    default:
        return StatusDetail() ? StatusDetail() : COR_FAILED;
    }
}

// A stopped install that left records: the name a front end lists and uninstalls.
bool IsRecorded(const CallArchive& archive, const std::string& user)
{
    std::vector<std::string> lines;
    return ReadInstallationRecordLines(archive.installedName, user, lines);
}

// The archive file of the options installed; sha256 ("" for none) checked first.
int InstallFile(const CorInstallOptions& options, const std::string& sha256, char** installedName)
{
    std::string password;
    if (!ArgumentToAnsi(options.password, password))
        return COR_NOT_IN_CODE_PAGE;
    std::string user;
    const int userStatus = FindCallUser(options.user, user);
    if (userStatus != COR_OK)
        return userStatus;
    CallArchive archive;
    const int archiveStatus = FindCallArchive(options, archive);
    if (archiveStatus != COR_OK)
        return archiveStatus;
    const int checked = CheckCallSha256(sha256, archive.path);
    if (checked != COR_OK)
        return checked;
    const CallProgress progress(options.progress, options.context);
    const int status = InstallStatus(InstallArchiveAsWithObserver(archive.path.c_str(), archive.OtherName(),
                                                                  user.c_str(), options.password ? password.c_str() : nullptr,
                                                                  progress.Observer()));
    const bool named = status == COR_OK || status == COR_INCOMPLETE;
    if (installedName && (named || (status == COR_CANCELLED && IsRecorded(archive, user))))
        *installedName = NewStringCopy(AnsiToUtf8(archive.installedName));
    return status;
}

bool MoveReplacing(const std::string& from, const std::string& to)
{
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The archive of the options' address downloaded into the download folder
// (path receives where), under the name the address ends in. With a sum to
// check it arrives beside that name and takes it only once the sum is
// right: a wrong download never replaces an archive kept from before.
int DownloadArchive(const CorInstallOptions& options, const std::string& sha256, std::string& path)
{
    if (!options.downloadFolder || !*options.downloadFolder) {
        SetStatusDetail(COR_MISSING_ARGUMENT, "downloadFolder");
        return COR_MISSING_ARGUMENT;
    }
    const std::string name = FileNameFromWebAddress(options.archive);
    if (name.empty()) {
        SetStatusDetail(COR_ADDRESS_NAMES_NO_FILE, options.archive);
        return COR_ADDRESS_NAMES_NO_FILE;
    }
    std::string folder;
    if (!ArgumentToAnsi(options.downloadFolder, folder))
        return COR_NOT_IN_CODE_PAGE;
    if (!MakeOwnFolders(folder)) {
        SetStatusDetail(COR_NOT_WRITTEN, options.downloadFolder);
        return COR_NOT_WRITTEN;
    }
    path = JoinPath(folder.c_str(), name.c_str());
    const std::string fetched = sha256.empty() ? path : path + ".unchecked";
    const int status = CallDownload(options.archive, fetched, CallProgress(options.progress, options.context));
    if (status != COR_OK)
        return status;
    const int checked = CheckCallSha256(sha256, fetched);
    if (checked != COR_OK) {
        // A wrong file must not be taken for a whole one next time.
        DeleteFileA(fetched.c_str());
        return checked;
    }
    if (fetched != path && !MoveReplacing(fetched, path)) {
        SetStatusDetail(COR_NOT_WRITTEN, AnsiToUtf8(path));
        return COR_NOT_WRITTEN;
    }
    return COR_OK;
}

// Installed, the download goes unless the caller keeps it; after a failed
// install it stays for another try.
int InstallFromAddress(const CorInstallOptions& options, const std::string& sha256, char** installedName)
{
    std::string user;
    const int userStatus = FindCallUser(options.user, user);
    if (userStatus != COR_OK)
        return userStatus;
    std::string path;
    const int downloaded = DownloadArchive(options, sha256, path);
    if (downloaded != COR_OK)
        return downloaded;
    const std::string utf8Path = AnsiToUtf8(path);
    CorInstallOptions file = options;
    file.archive = utf8Path.c_str();
    const int status = InstallFile(file, "", installedName);
    if (status == COR_OK && !options.keepDownload)
        DeleteFileA(path.c_str());
    return status;
}

int Install(const CorInstallOptions& options, char** installedName)
{
    if (!options.archive || !*options.archive)
        return COR_MISSING_ARGUMENT;
    std::string sha256;
    const int sumStatus = ReadCallSha256(options.sha256, sha256);
    if (sumStatus != COR_OK)
        return sumStatus;
    return IsWebAddress(options.archive) ? InstallFromAddress(options, sha256, installedName)
                                         : InstallFile(options, sha256, installedName);
}

// The steps of the map install as the caller's phases: placing the map,
// then writing the records and the mod's files.
MapInstallSteps MapPhases(const CallProgress& progress)
{
    return [progress](int percent) {
        if (percent == 0)
            return progress.Report(COR_PHASE_PLACING, 0, 1);
        if (percent == 80)
            progress.Report(COR_PHASE_PLACING, 1, 1);
        else if (percent == 85)
            progress.Report(COR_PHASE_FINISHING, 0, -1);
        return true;
    };
}

int InstallMap(const CorInstallOptions& options, char** installedName)
{
    if (!options.archive || !*options.archive || !options.game || !*options.game)
        return COR_MISSING_ARGUMENT;
    std::string map;
    std::string game;
    std::string sha256;
    if (!ArgumentToAnsi(options.archive, map) || !ArgumentToAnsi(options.game, game))
        return COR_NOT_IN_CODE_PAGE;
    const int sumStatus = ReadCallSha256(options.sha256, sha256);
    if (sumStatus != COR_OK)
        return sumStatus;
    if (!FindSteamGame(game.c_str())) {
        SetStatusDetail(COR_UNKNOWN_GAME, options.game);
        return COR_UNKNOWN_GAME;
    }
    std::string user;
    const int userStatus = FindCallUser(options.user, user);
    if (userStatus != COR_OK)
        return userStatus;
    if (!IsExistingFile(map)) {
        SetStatusDetail(COR_NO_SUCH_FILE, options.archive);
        return COR_NO_SUCH_FILE;
    }
    const int checked = CheckCallSha256(sha256, map);
    if (checked != COR_OK)
        return checked;
    std::string installed;
    const int result = InstallMapWithSteps(map.c_str(), user.c_str(), game.c_str(),
                                           MapPhases(CallProgress(options.progress, options.context)), installed);
    if (result == COR_OK && installedName)
        *installedName = NewStringCopy(AnsiToUtf8(installed));
    if (result == COR_OK || result == COR_CANCELLED)
        return result;
    return StatusDetail() ? StatusDetail() : COR_FAILED;
}

// The options of either install, read at the boundary.
template <typename Body>
int InstallCall(const CorInstallOptions* options, char** installedName, Body body)
{
    return GuardedCall([&]() -> int {
        if (installedName)
            *installedName = nullptr;
        CorInstallOptions read;
        const int status = ReadOptions(options, kFirstInstallOptionsSize, read);
        return status != COR_OK ? status : LoggedCall(read, [&] { return body(read, installedName); });
    });
}

} // namespace

int CorInstall(const CorInstallOptions* options, char** installedName)
{
    return InstallCall(options, installedName, Install);
}

int CorInstallMap(const CorInstallOptions* options, char** installedName)
{
    return InstallCall(options, installedName, InstallMap);
}
