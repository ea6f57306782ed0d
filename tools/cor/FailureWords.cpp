#include "FailureWords.h"

#include "Console.h"
#include "CorCommands.h"
#include "MarkerNames.h"
#include "PathText.h"
#include "corworks.h"

namespace {

struct Cause {
    int status;
    std::string subject;
};

Cause LastCause()
{
    char* subject = nullptr;
    const int status = CorLastStatus(&subject);
    return {status, TakeLibraryText(subject)};
}

bool IsInstalled(const std::string& name, const std::string& user)
{
    char* game = nullptr;
    const int modType = GetArchiveTypeFromInstalledName(name.c_str(), &game, nullptr, user.c_str());
    TakeLibraryText(game);
    return modType != eMOD_TYPE_NONE;
}

std::string GameList()
{
    return Joined(GamesNamedByPrefixes());
}

} // namespace

int FailedInstall(int status, const std::string& archive, const std::string& user)
{
    const std::string name = FileNameOf(archive.c_str());
    const Cause cause = LastCause();
    switch (cause.status) {
    case COR_CANCELLED:
        if (IsInstalled(name, user))
            Fail("install: stopped after its files were placed: " + name + " is listed without the files that make "
                 "it playable; uninstall it or install it again");
        else
            Fail("install: stopped; nothing of " + name + " was installed or listed");
        return eEXIT_INTERRUPTED;
    case COR_UNKNOWN_GAME:
        return Fail("install: " + name + " does not say which game it is for (its name begins with no game's "
                    "prefix): name the game with --game, one of " + GameList());
    case COR_GAME_NOT_INSTALLED:
        return Fail("install: " + name + " is for " + cause.subject +
                    ", which Steam has not installed: install the game first, or name another game with --game");
    case COR_NO_STEAM:
        return Fail("install: no Steam installation was found: install Steam and the game first");
    case COR_NOTHING_TO_INSTALL:
        return Fail("install: " + name + " holds no map, mod or game content: nothing to install");
    case COR_ARCHIVE_DAMAGED:
        return Fail("install: " + name + " is no archive that 7-Zip can read, or a damaged or cut-off one: download "
                    "it again");
    case COR_PASSWORD_NEEDED:
        return Fail("install: " + name + " is encrypted and needs its password: use --password-stdin");
    case COR_HEADERS_ENCRYPTED:
        return Fail("install: " + name + " is encrypted, even its list of files, and needs its password: use "
                    "--password-stdin");
    case COR_WRONG_PASSWORD:
        return Fail("install: the password is wrong for " + name + ": try again with the right one");
    case COR_PATH_TOO_LONG:
        return Fail("install: a placed file's path would reach 260 characters, which Windows cannot handle: " +
                    cause.subject + "; use a shorter archive name or a game library in a shorter folder");
    case COR_UNKNOWN_USER:
        return Fail("install: the user name is no Steam user's folder name: see cor steam for the users");
    default:
        return FailedCall("install", "InstallArchive", status);
    }
}

int FailedDownload(int status, long httpStatus, const std::string& url, const std::string& file)
{
    switch (LastCause().status) {
    case COR_CANCELLED:
        Fail("download: stopped; what arrived is kept in " + file + ".part, and the same download resumes there");
        return eEXIT_INTERRUPTED;
    case COR_TARGET_BUSY:
        return Fail("download: another download is writing " + file + " now: wait for it to end");
    default:
        break;
    }
    switch (status) {
    case COR_MISSING_ARGUMENT:
        return Fail("download: " + file + " cannot be written (a folder, read-only, or its folder is missing)");
    case COR_DOWNLOAD_HTTP_ERROR:
        return Fail("download: the server answered " + std::to_string(httpStatus) + " for " + url +
                    (httpStatus == 404 ? ": no such file there; check the address" : ""));
    case COR_DOWNLOAD_HOST_NOT_FOUND:
        return Fail("download: the server of " + url + " was not found: check the address and the network");
    case COR_DOWNLOAD_NO_CONNECTION:
    case COR_DOWNLOAD_TIMED_OUT:
        return Fail("download: " + std::string(CorStatusText(status, "DownloadFile")) + "; what arrived is kept in " +
                    file + ".part: run the same command again to resume");
    default:
        return FailedCall("download", "DownloadFile", status);
    }
}
