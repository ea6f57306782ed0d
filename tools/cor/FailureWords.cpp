/*
 * Turns the status of a failed install or download into one message that says what happened and
 * what the user can do next, and into cor's exit status. Both entry points read the library's last
 * cause first and then choose the words by status; a status without words of its own falls through
 * to FailedCall. A stop by the user is told apart from a failure: it looks at what is left behind,
 * in the list of installations or as a partial file, and returns eEXIT_INTERRUPTED.
 */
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
    LibraryList installations;
    // Without an installed name there is nothing to look for, and the library is not asked. A
    // failed listing also gives "", which FailStopped takes as not listed.
    if (installed.empty() || CorListInstallations(user.c_str(), installations.Out()) != COR_OK)
        return "";
    for (int row = 0; row < installations.Count(); ++row)
        if (installations.Text(row, COR_INSTALLATION_NAME) == installed)
            return installations.Text(row, COR_INSTALLATION_STATE);
    return "";
}

// A stop takes back what the install placed, unless it had begun to
// replace an earlier installation of the archive.
int FailStopped(const std::string& name, const std::string& user, const std::string& installed)
{
    // The list after the stop tells how far the install came. "incomplete" means that the
    // replacing of an earlier installation had begun, any other state that the earlier one was not
    // touched, and "" that nothing is there under that name.
    const std::string state = ListedState(user, installed);
    if (state == "incomplete")
        Fail("install: stopped before it finished: " + installed + " had begun to replace the earlier installation "
             "and is listed as incomplete; install it again or uninstall it");
    else if (!state.empty())
        Fail("install: stopped before anything was placed; the earlier installation " + installed + " is as it was");
    else
        Fail("install: stopped; what it had placed was removed again, and nothing of " + name + " is listed");
    // The status that Fail returns is dropped on purpose: scripts can tell a stop, 130, from a
    // failure, 1.
    return eEXIT_INTERRUPTED;
}

// A part is kept only when the server named the version it holds, and only
// then does the same command resume it.
std::string WhatArrivedIsKept(const std::string& file)
{
    // For "a.7z" this looks for "a.7z.part", the name the transfer is written under, so file must
    // be the same target that was given to the download.
    if (IsExistingFile(file + ".part"))
        return "what arrived is kept in " + file + ".part: run the same command again to resume";
    return "nothing of it is kept: the same command starts it again from the beginning";
}

} // namespace

int FailedInstall(int status, const std::string& archive, const std::string& user, const std::string& installed)
{
    const std::string name = FileNameOf(archive);
    // Read ahead of the switch, because the cause belongs to the library's last call and a branch
    // may make another: FailStopped lists the installations.
    const LibraryCause cause = LastCause();
    switch (status) {
    case COR_CANCELLED:
        return FailStopped(name, user, installed);
    case COR_UNKNOWN_GAME:
        return Fail("install: " + name + " does not say which game it is for (its name begins with no game's "
                    "prefix): name the game with --game, one of " + Joined(GamesWithPrefixes()));
    // What the subject holds depends on the status, and each sentence is built around it: here it
    // is a clause of its own, for a game that is not installed it is the game, and for a taken
    // name the installed name. Rewording a message means keeping its subject in a place where it
    // still reads well.
    case COR_GAME_UNDECIDED:
        return Fail("install: " + name + " does not say which game it is for, and " + cause.subject +
                    "; nothing was written: name the game with --game");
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
    // The advice names --password-stdin and not --password, whose text can be seen by anyone who
    // lists the processes.
    case COR_PASSWORD_NEEDED:
        return Fail("install: " + name + " is encrypted and needs its password: use --password-stdin");
    case COR_HEADERS_ENCRYPTED:
        return Fail("install: " + name + " is encrypted, even its list of files, and needs its password: use "
                    "--password-stdin");
    case COR_WRONG_PASSWORD:
        return Fail("install: the password is wrong for " + name + ": try again with the right one");
    // The Windows limit of 260 counts the closing null character, so a path of 259 characters
    // still fits and one of 260 does not.
    case COR_PATH_TOO_LONG:
        return Fail("install: a placed file's path would reach 260 characters, which Windows cannot handle: " +
                    cause.subject + "; use a shorter archive name or a game library in a shorter folder");
    case COR_UNKNOWN_USER:
        return Fail("install: the user name is no Steam user's folder name: see cor steam for the users");
    case COR_NAME_TAKEN:
        return Fail("install: " + cause.subject + " is installed from another archive; nothing was written: uninstall " +
                    cause.subject + " first, or rename " + name);
    case COR_FILE_TAKEN:
        return Fail("install: " + cause.subject + "; nothing was written: uninstall that one first");
    // Unlike the refusals above, this one leaves an installation behind, so the advice is to
    // uninstall it or install over it; the exit status is still that of a failure.
    case COR_INCOMPLETE:
        return Fail("install: " + name + " is installed without some of its files (" + cause.subject +
                    "); --log names why: uninstall it, or install a mended archive again");
    // A status without a case is shown with its number and the library's own words, so a new one
    // is reported even before it gets a sentence here.
    default:
        return FailedCall("install", "CorInstall", status);
    }
}

int FailedDownload(int status, const std::string& url, const std::string& file)
{
    const LibraryCause cause = LastCause();
    switch (status) {
    case COR_CANCELLED:
        // Only the message of Fail is wanted; the exit status is the one for an interruption.
        Fail("download: stopped; " + WhatArrivedIsKept(file));
        return eEXIT_INTERRUPTED;
    case COR_TARGET_BUSY:
        return Fail("download: another download is writing " + file + " now: wait for it to end");
    case COR_NOT_WRITTEN:
        return Fail("download: " + file + " cannot be written (a folder, read-only, or its folder is missing)");
    // The subject is the server's answer as text, hence the comparison with "404". Another answer,
    // such as "503", is shown with the address alone and no advice.
    case COR_HTTP_ERROR:
        return Fail("download: the server answered " + cause.subject + " for " + url +
                    (cause.subject == "404" ? ": no such file there; check the address" : ""));
    case COR_DOWNLOAD_FAILED:
        // The subject is libcurl's words, which CorStatusText gives for its codes.
        if (cause.subject == CorStatusText(COR_DOWNLOAD_HOST_NOT_FOUND, "DownloadFile"))
            return Fail("download: the server of " + url + " was not found: check the address and the network");
        // Any other transfer error may have left a part behind, so the message also says whether
        // the same command resumes or starts again.
        return Fail("download: " + cause.subject + "; " + WhatArrivedIsKept(file));
    default:
        return FailedCall("download", "CorDownload", status);
    }
}
