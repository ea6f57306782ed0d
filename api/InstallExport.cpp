// CorInstall: one archive installed for one user, in UTF-8.
#include <windows.h>

#include <string>

#include "CallLog.h"
#include "CallProgress.h"
#include "CallUser.h"
#include "ExportCall.h"
#include "GameTable.h"
#include "InstallWithObserver.h"
#include "MarkerNames.h"
#include "OwnedString.h"
#include "PathText.h"
#include "StatusDetail.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// The struct as the first callers were built against it.
constexpr size_t kFirstInstallOptionsSize = sizeof(CorInstallOptions);

// The strings of the options in the ANSI code page.
struct InstallArguments {
    std::string archive;
    std::string game;
    std::string password;
    std::string logFile;
};

bool IsFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The name the archive file fileName is installed under for game: its own
// when its prefix names the game, else with the first of the game's prefixes
// that reads back as the game ("hl2-" before a name that begins "ep1-" would
// read as another game).
int InstalledNameForGame(const std::string& game, const std::string& fileName, std::string& installedName)
{
    const SteamGame* known = FindSteamGame(game.c_str());
    if (!known) {
        SetStatusDetail(COR_UNKNOWN_GAME, game);
        return COR_UNKNOWN_GAME;
    }
    if (GameNameFromPrefix(fileName.c_str()) == game) {
        installedName = fileName;
        return COR_OK;
    }
    for (const GamePrefix& prefix : known->prefixes) {
        const std::string candidate = prefix.text + fileName;
        if (GameNameFromPrefix(candidate.c_str()) == game) {
            installedName = candidate;
            return COR_OK;
        }
    }
    SetStatusDetail(COR_UNKNOWN_GAME, game);
    return COR_UNKNOWN_GAME;
}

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

int Install(const CorInstallOptions& options, char** installedName)
{
    if (!options.archive || !*options.archive)
        return COR_MISSING_ARGUMENT;
    InstallArguments ansi;
    if (!ArgumentToAnsi(options.archive, ansi.archive) || !ArgumentToAnsi(options.game, ansi.game) ||
        !ArgumentToAnsi(options.password, ansi.password) || !ArgumentToAnsi(options.logFile, ansi.logFile))
        return COR_NOT_IN_CODE_PAGE;
    std::string user;
    const int userStatus = FindCallUser(options.user, user);
    if (userStatus != COR_OK)
        return userStatus;
    if (!IsFile(ansi.archive)) {
        SetStatusDetail(COR_NO_SUCH_FILE, options.archive);
        return COR_NO_SUCH_FILE;
    }
    const std::string fileName = FileNameOf(ansi.archive.c_str());
    std::string name = fileName;
    if (options.game) {
        const int gameStatus = InstalledNameForGame(ansi.game, fileName, name);
        if (gameStatus != COR_OK)
            return gameStatus;
    }
    CallLog log(options.log, options.logContext);
    if (options.logFile && !log.OpenFile(ansi.logFile)) {
        SetStatusDetail(COR_NOT_WRITTEN, options.logFile);
        return COR_NOT_WRITTEN;
    }
    const CallProgress progress(options.progress, options.context);
    const int status = InstallStatus(InstallArchiveAsWithObserver(
        ansi.archive.c_str(), name == fileName ? nullptr : name.c_str(), user.c_str(),
        options.password ? ansi.password.c_str() : nullptr, progress.Observer()));
    if (installedName && (status == COR_OK || status == COR_INCOMPLETE))
        *installedName = NewStringCopy(AnsiToUtf8(name));
    return status;
}

} // namespace

int CorInstall(const CorInstallOptions* options, char** installedName)
{
    return GuardedCall([&]() -> int {
        if (installedName)
            *installedName = nullptr;
        CorInstallOptions read;
        const int status = ReadOptions(options, kFirstInstallOptionsSize, read);
        return status != COR_OK ? status : Install(read, installedName);
    });
}
