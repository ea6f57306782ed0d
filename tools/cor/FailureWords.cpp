#include "FailureWords.h"

#include "Console.h"
#include "CorCommands.h"
#include "Files.h"
#include "GamePrefixes.h"
#include "LibraryList.h"
#include "UrlName.h"
#include "corworks.h"

namespace {

// The state the list gives the installation, "" when it is not listed.
std::string ListedState(const std::string& user, const std::string& installed)
{
    LibraryList installation;
    if (installed.empty() || CorGetInstallation(user.c_str(), installed.c_str(), installation.Out()) != COR_OK ||
        installation.Count() != 1)
        return "";
    return installation.Text(0, COR_INSTALLATION_STATE);
}

// A stop takes back what the install placed, unless it had begun to
// replace an earlier installation of the archive.
int FailStopped(const std::string& name, const std::string& user, const std::string& installed)
{
    const int cause = CorLastStatus(nullptr);
    const std::string state = ListedState(user, installed);
    if (state == "incomplete")
        Fail("install: stopped before it finished: " + installed + " had begun to replace the earlier installation "
             "and is listed as incomplete; install it again or uninstall it",
             COR_CANCELLED, cause);
    else if (!state.empty())
        Fail("install: stopped before anything was placed; the earlier installation " + installed + " is as it was",
             COR_CANCELLED, cause);
    else
        Fail("install: stopped; what it had placed was removed again, and nothing of " + name + " is listed",
             COR_CANCELLED, cause);
    return eEXIT_INTERRUPTED;
}

// A part is kept only when the server named the version it holds, and only
// then does the same command resume it; an empty one has nothing to resume.
std::string WhatArrivedIsKept(const std::string& file)
{
    if (FileSize(file + ".part") > 0)
        return "what arrived is kept in " + file + ".part: run the same command again to resume";
    return "nothing of it is kept: the same command starts it again from the beginning";
}

// libcurl's failure (CorLastStatus's subject, in libcurl's English, which
// the log keeps) in cor's words.
std::string DownloadFailureWords(const std::string& curlWords, const std::string& url, const std::string& file)
{
    const auto is = [&curlWords](int code) { return curlWords == CorStatusText(code, "DownloadFile"); };
    if (is(COR_DOWNLOAD_HOST_NOT_FOUND))
        return "the server of " + url + " was not found, so nothing arrived: check the address and the network";
    if (is(COR_DOWNLOAD_NO_CONNECTION))
        return "nothing arrived: no server at " + url + " took the connection; check the address and that the "
               "server runs";
    if (is(COR_DOWNLOAD_TIMED_OUT))
        return "the server of " + url + " stopped answering; " + WhatArrivedIsKept(file);
    if (is(COR_DOWNLOAD_WRITE_FAILED))
        return file + ".part could not be written (is the disk full?); " + WhatArrivedIsKept(file);
    return "the transfer from " + url + " failed (--log names the cause); " + WhatArrivedIsKept(file);
}

} // namespace

int FailedInstall(int status, const std::string& archive, const std::string& user, const std::string& installed)
{
    const std::string name = FileNameOf(archive);
    const LibraryCause cause = LastCause();
    const auto fail = [status](const std::string& text) { return Fail(text, status); };
    switch (status) {
    case COR_CANCELLED:
        return FailStopped(name, user, installed);
    case COR_UNKNOWN_GAME:
        return fail("install: " + name + " does not say which game it is for (its name begins with no game's "
                    "prefix): name the game with --game, one of " + Joined(GamesWithPrefixes()));
    case COR_GAME_UNDECIDED:
        return fail("install: " + name + " does not say which game it is for, and " + cause.subject +
                    "; nothing was written: name the game with --game");
    case COR_GAME_NOT_INSTALLED:
        return fail("install: " + name + " is for " + cause.subject +
                    ", which Steam has not installed: install the game first, or name another game with --game");
    case COR_NO_STEAM:
        return fail("install: no Steam installation was found: install Steam and the game first");
    case COR_NOTHING_TO_INSTALL:
        return fail("install: " + name + " holds no map, mod or game content: nothing to install");
    case COR_ARCHIVE_DAMAGED:
        return fail("install: " + name + " is no archive that 7-Zip can read, or a damaged or cut-off one: download "
                    "it again");
    case COR_PASSWORD_NEEDED:
        return fail("install: " + name + " is encrypted and needs its password: use --password-stdin");
    case COR_HEADERS_ENCRYPTED:
        return fail("install: " + name + " is encrypted, even its list of files, and needs its password: use "
                    "--password-stdin");
    case COR_WRONG_PASSWORD:
        return fail("install: the password is wrong for " + name + ": try again with the right one");
    case COR_PATH_TOO_LONG:
        return fail("install: a placed file's path would reach 260 characters, which Windows cannot handle: " +
                    cause.subject + "; use a shorter archive name or a game library in a shorter folder");
    case COR_UNKNOWN_USER:
        return fail("install: the user name is no Steam user's folder name: see cor steam for the users");
    case COR_NAME_TAKEN:
        return fail("install: " + cause.subject + " is installed from another archive; nothing was written: uninstall " +
                    cause.subject + " first, or rename " + name);
    case COR_FILE_TAKEN:
        return fail("install: " + cause.subject + "; nothing was written: uninstall that one first");
    case COR_INCOMPLETE:
        return fail("install: " + name + " is installed without some of its files (" + cause.subject +
                    "); --log names why: uninstall it, or install a mended archive again");
    default:
        return FailedCall("install", "CorInstall", status);
    }
}

int FailedDownload(int status, const std::string& url, const std::string& file)
{
    const LibraryCause cause = LastCause();
    const auto fail = [status](const std::string& text) { return Fail(text, status); };
    switch (status) {
    case COR_CANCELLED:
        fail("download: stopped; " + WhatArrivedIsKept(file));
        return eEXIT_INTERRUPTED;
    case COR_TARGET_BUSY:
        return fail("download: another download is writing " + file + " now: wait for it to end");
    case COR_NOT_WRITTEN:
        return fail("download: " + file + " cannot be written (a folder, read-only, or its folder is missing)");
    case COR_HTTP_ERROR:
        return fail("download: the server answered " + cause.subject + " for " + url +
                    (cause.subject == "404" ? ": no such file there; check the address" : ""));
    case COR_DOWNLOAD_FAILED:
        return fail("download: " + DownloadFailureWords(cause.subject, url, file));
    default:
        return FailedCall("download", "CorDownload", status);
    }
}
