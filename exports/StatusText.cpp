// The words for every status of the exports, and the library's version.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <curl/curl.h>

#include "OwnedString.h"
#include "StatusDetail.h"
#include "corworks.h"

// The download statuses are libcurl's own codes under our names.
static_assert(COR_DOWNLOAD_HOST_NOT_FOUND == int{CURLE_COULDNT_RESOLVE_HOST}, "libcurl's code");
// CorStatusText casts a positive DownloadFile status that no table row matches straight to
// CURLcode, so these numbers have to be libcurl's own. If one drifted, a caller would read the
// words of a different error; the assertion stops the build instead.
static_assert(COR_DOWNLOAD_NO_CONNECTION == int{CURLE_COULDNT_CONNECT}, "libcurl's code");
static_assert(COR_DOWNLOAD_HTTP_ERROR == int{CURLE_HTTP_RETURNED_ERROR}, "libcurl's code");
// Of the five codes checked here this is the one with a DownloadFile row in kStatusTexts, and rows
// are searched before libcurl is asked.
static_assert(COR_DOWNLOAD_WRITE_FAILED == int{CURLE_WRITE_ERROR}, "libcurl's code");
static_assert(COR_DOWNLOAD_TIMED_OUT == int{CURLE_OPERATION_TIMEDOUT}, "libcurl's code");

namespace {

// Appends the groups in the order given and keeps duplicates: CorInstall's list holds
// COR_NOT_IN_CODE_PAGE twice, from user and from download. That does no harm, because the lists
// are only searched for a value, never counted or printed.
std::vector<int> Joined(std::initializer_list<std::vector<int>> groups)
{
    std::vector<int> all;
    for (const std::vector<int>& group : groups)
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

// Texts that more than one function has.
const char kInstallCancelled[] =
    "cancelled before it finished: what it had placed was removed again and nothing of it is listed; over an "
    "earlier installation of the same archive that it had begun to replace, that one is listed as incomplete: "
    "install it again or uninstall it";
// DownloadFile and CorDownload need their own words for COR_CANCELLED: the row for every function
// says that nothing half-done is left, while a cancelled download keeps its part.
const char kDownloadCancelled[] = "cancelled; what arrived is kept for the next download to resume";
// CorInstall and CorInspect use this in place of the general COR_UNKNOWN_GAME row, which speaks of
// the file name alone; here a game named by the caller or the archive's maps can be the cause too.
const char kNoKnownGame[] =
    "no known game: the game named is no short name that CorGetGames lists, or neither the archive's file name (a "
    "game's prefix such as hl2-) nor its maps tell a game: name the game, or rename the archive";
const char kLogNotOpened[] = "the log file could not be opened; nothing was done";
// The three restore functions share this. The general COR_INCOMPLETE row tells of files that did
// not arrive or could not be removed, which would mislead after a restore.
const char kSomeNotRestored[] =
    "some installations could not be put back (CorLastStatus names them) and stay as they were; the others were "
    "put back";
// For a restore, COR_FILES_MISSING still means that the records were put back; the general row for
// the same status only says that an installation cannot be played.
const char kRestoredWithoutFolders[] =
    "put back, but the folders some installations were installed into are gone (CorLastStatus names them): "
    "install those archives again to play them";

// One row of the table. Its texts are string literals or the constant arrays above, so the pointer
// CorStatusText hands out stays valid as long as the library is loaded, and the caller must not
// free it.
struct StatusText {
    const char* function; // null: holds for every function
    int status;
    const char* text;
};

// The order matters: CorStatusText takes the first row that fits, so the rows naming a function
// stand before those with a null function. For COR_INCOMPLETE, "CorPlay" meets its own row first,
// while "CorInstall" has none and falls through to the general one. A named row put below the
// general row of the same status would never be reached.
const StatusText kStatusTexts[] = {
    {"InstallArchive", -1,
     "nothing was installed: no such archive, nothing in it to install, no target folder for its game, a game "
     "Steam has not installed, an installed name that an installation of another archive holds, a placed path of "
     "260 characters or more, or a user name that is no plain folder name"},
    {"InstallArchive", COR_INSTALL_EXTRACT_FAILED,
     "7-Zip could not extract the archive: it is damaged, cut off, or locked by a password; nothing was recorded"},
    {"InstallArchive", COR_CANCELLED, kInstallCancelled},
    {"CorInstall", COR_CANCELLED, kInstallCancelled},
    {"CorPlay", COR_INCOMPLETE,
     "the installation did not finish installing, so it was not started: install the archive again or uninstall it"},
    {"CorInstallMap", COR_GAME_NOT_INSTALLED, "Steam has not installed the map's game: install the game first"},
    {"CorInstallMap", COR_NAME_TAKEN,
     "a folder of the map's name belongs to the game or another mod: rename the map file"},
    {"CorVerify", COR_INCOMPLETE,
     "the installation did not finish installing: install the archive again or uninstall it"},
    {"CorVerify", COR_CANCELLED, "the check was cancelled before it finished; verify changes nothing"},
    {"InstallArchive", COR_INSTALL_INCOMPLETE,
     "some files of the archive did not arrive or were left out (the install log names those left out); what did "
     "is recorded and can be uninstalled"},
    {"InstallBSP", -1,
     "the map was not installed: no such file, an unknown user or game, a folder of its name already taken, a path "
     "too long, or the copy failed"},
    {"SetMapAsPlayed", -1, "no record file for that installation"},
    {"SetMapAsPlayed", COR_RECORD_NOT_WRITTEN, "the record file could not be rewritten; it is unchanged"},
    {"SetRatingForMap", -1, "no record file for that installation"},
    {"SetRatingForMap", COR_RECORD_NOT_WRITTEN, "the record file could not be rewritten; it is unchanged"},
    {"UninstallArchive", COR_UNINSTALL_NOT_INSTALLED, "no installation of that name; nothing was deleted"},
    {"UninstallArchive", COR_UNINSTALL_INCOMPLETE,
     "files of the installation are in use or protected, or nothing shows that what its records name is its own; it "
     "stays listed and can be uninstalled again"},
    {"UninstallArchive", COR_UNINSTALL_MANIFEST_UNREADABLE,
     "the installation's manifest cannot be read, so nothing shows what it placed; nothing was deleted"},
    {"RunMapOrModForGame", -1,
     "Steam was not started: no Steam, a missing map, no recorded folder for the mod, or a double quote in a name"},
    {"DownloadFile", -1, "no URL or file given, or the file cannot be written; nothing was fetched"},
    {"DownloadFile", COR_DOWNLOAD_HTTP_ERROR, "the server answered with an HTTP error"},
    {"DownloadFile", COR_CANCELLED, kDownloadCancelled},
    {"CorDownload", COR_CANCELLED, kDownloadCancelled},
    {"CorInstall", COR_UNKNOWN_GAME, kNoKnownGame},
    {"CorInspect", COR_UNKNOWN_GAME, kNoKnownGame},
    {"CorUninstall", COR_CANCELLED, "cancelled before anything was removed; the installation is as it was"},
    {"CorUninstall", COR_INCOMPLETE,
     "files of the installation are in use or protected, or nothing shows that its folder is its own; it stays "
     "listed and can be uninstalled again"},
    {"CorUninstall", COR_PATH_TOO_LONG,
     "the installed name or the user name would make a path of 260 characters, which Windows cannot handle; nothing "
     "was removed"},
    {"CorUninstall", COR_NOT_WRITTEN, "the log file could not be opened; nothing was removed"},
    {"CorInstall", COR_NOT_WRITTEN, "the log file could not be opened; nothing was installed"},
    {"CorInstallMap", COR_NOT_WRITTEN, "the log file could not be opened; nothing was installed"},
    {"CorInspect", COR_NOT_WRITTEN, kLogNotOpened},
    {"CorPlay", COR_NOT_WRITTEN, kLogNotOpened},
    {"CorVerify", COR_NOT_WRITTEN, kLogNotOpened},
    {"CorCleanupWithOptions", COR_NOT_WRITTEN, kLogNotOpened},
    {"CorRestoreWithOptions", COR_NOT_WRITTEN, kLogNotOpened},
    {"CorRestoreWithOptions", COR_INCOMPLETE, kSomeNotRestored},
    {"CorRestoreWithOptions", COR_FILES_MISSING, kRestoredWithoutFolders},
    {"CorBackupWithOptions", COR_NOT_WRITTEN,
     "the backup or its log file could not be written: no such folder, or 7-Zip failed; an older backup there "
     "stays as it was"},
    {"CorSetRating", COR_MISSING_ARGUMENT,
     "a required argument is missing, or the rating is not between 0 and 255; nothing was changed"},
    {"CorPlay", COR_FAILED, "the installation was not started: its records name no game, or Steam did not start"},
    {"CorBackup", COR_NOT_WRITTEN,
     "the backup could not be written: no such folder, or 7-Zip failed; an older backup there stays as it was"},
    {"CorRestore", COR_INCOMPLETE, kSomeNotRestored},
    {"CorRestoreListed", COR_INCOMPLETE, kSomeNotRestored},
    {"CorRestore", COR_FILES_MISSING, kRestoredWithoutFolders},
    {"CorRestoreListed", COR_FILES_MISSING, kRestoredWithoutFolders},
    {"CorDownload", COR_NOT_WRITTEN,
     "the file cannot be written there: a folder, read-only, or in use; it is as it was"},
    {nullptr, COR_CANCELLED, "cancelled at a safe point; nothing half-done is left"},
    {nullptr, COR_UNKNOWN_GAME,
     "the archive's file name does not say which game it is for: rename it to begin with the game's prefix, such as "
     "hl2-"},
    {nullptr, COR_GAME_NOT_INSTALLED, "the archive's game is not installed in Steam: install the game first"},
    {nullptr, COR_NOTHING_TO_INSTALL, "the archive holds no map, mod or content that the game reads"},
    {nullptr, COR_ARCHIVE_DAMAGED, "the archive is damaged or cut off, or is no archive: download it again"},
    {nullptr, COR_PASSWORD_NEEDED, "the archive's files are locked by a password: give its password"},
    {nullptr, COR_HEADERS_ENCRYPTED, "the archive is locked by a password, even its list of files: give its password"},
    {nullptr, COR_WRONG_PASSWORD, "the password is wrong for this archive: check it and try again"},
    {nullptr, COR_PATH_TOO_LONG,
     "a path would reach 260 characters, which Windows cannot handle: move the Steam library or the archive to a "
     "shorter path"},
    {nullptr, COR_UNKNOWN_USER, "the user name is no Steam user's folder name"},
    {nullptr, COR_NO_STEAM, "no Steam installation was found: install Steam or start it once"},
    {nullptr, COR_TARGET_BUSY, "another download is writing the same file"},
    {nullptr, COR_TARGET_NOT_REMOVABLE,
     "the archive would go into a folder that uninstalling could not remove again, such as a path with a short (8.3) "
     "name: move the Steam library to a path the code page for programs can hold"},
    {nullptr, COR_MANIFEST_UNREADABLE,
     "the installation's manifest cannot be read, so nothing shows what it placed; nothing was removed"},
    {nullptr, COR_FILE_TAKEN,
     "the archive would replace a file that another installation or the game placed in the folder they share; "
     "nothing was written: uninstall the other one first"},
    {nullptr, COR_NAME_TAKEN,
     "an installation of another archive has that installed name; nothing was written: uninstall it first, or "
     "rename the archive"},
    {nullptr, COR_GAME_UNDECIDED,
     "the archive's name does not say which game it is for, and its maps point at several games Steam has "
     "installed, or only at games it has not; nothing was written: name the game"},
    {nullptr, COR_INCOMPLETE,
     "some files did not arrive or could not be removed; what did is recorded, and it can be uninstalled again"},
    {nullptr, COR_NOT_INSTALLED, "no installation of that name for that user; nothing was changed"},
    {nullptr, COR_NO_SUCH_FILE, "no such file: check the path"},
    {nullptr, COR_NO_SUCH_MAP, "the installation has no map of that name"},
    {nullptr, COR_NOT_WRITTEN, "a record or file could not be written; it is as it was"},
    {nullptr, COR_NOT_IN_CODE_PAGE,
     "a name holds characters that Windows' code page for programs cannot hold: rename it with other characters"},
    {nullptr, COR_OPTIONS_TOO_SMALL, "the options' size is that of no version of their struct: set size with sizeof"},
    {nullptr, COR_DOWNLOAD_FAILED, "the transfer failed: check the connection and try again"},
    {nullptr, COR_HTTP_ERROR, "the server answered with an HTTP error: check the address"},
    {nullptr, COR_FAILED, "the call failed"},
    {nullptr, COR_NOT_A_BACKUP, "the file is no backup of a user's records: choose one that a backup made"},
    {nullptr, COR_BACKUP_OF_ANOTHER_USER,
     "the backup holds the records of another user: name the user they are to go to"},
    {nullptr, COR_RECORDS_NEWER,
     "records the backup would replace changed after it was made; nothing was put back: force the restore to "
     "replace them"},
    {nullptr, COR_FILES_MISSING,
     "the folder the installation was installed into is gone, so it cannot be played: install the archive again or "
     "uninstall it"},
    {nullptr, COR_SHA256_MISMATCH,
     "the archive's SHA-256 is not the one given, so nothing was installed: download it again or check the sum"},
    {nullptr, COR_ADDRESS_NAMES_NO_FILE,
     "the address ends in no plain file name: download it into a file of your own, then install that file"},
    {nullptr, COR_OK, "done"},
    {nullptr, COR_MISSING_ARGUMENT, "a required argument is missing"},
};

// The statuses each function of the second family returns, for a caller
// that asks about the status of one of them: another status is none of its
// own, and gets no words of another function's failure.
struct FunctionStatuses {
    // Compared with strcmp, so it must be the exported name exactly, letter case included.
    const char* function;
    // In no particular order, and a status may occur more than once.
    std::vector<int> statuses;
};

// Has to be kept in step with what the functions return: a status left out here makes
// CorStatusText answer "unknown status" even where kStatusTexts has a row for it. CorGetGames, for
// example, lists only the statuses in always, so COR_NO_STEAM gets no words when asked about under
// that name.
const std::vector<FunctionStatuses>& SecondFamilyStatuses()
{
    // Every function: COR_OK, a missing argument, and COR_FAILED for a
    // failed allocation.
    const std::vector<int> always = {COR_OK, COR_MISSING_ARGUMENT, COR_FAILED};
    // The braces make a list of one status; parentheses would take the number as the length of the
    // vector.
    const std::vector<int> steam = {COR_NO_STEAM};
    const std::vector<int> user = {COR_NOT_IN_CODE_PAGE, COR_UNKNOWN_USER, COR_NO_STEAM};
    // Repeats the statuses of user and adds COR_NOT_INSTALLED, so a function joins one of the two
    // groups, not both. A status added to user belongs here as well.
    const std::vector<int> installation = {COR_NOT_IN_CODE_PAGE, COR_UNKNOWN_USER, COR_NO_STEAM, COR_NOT_INSTALLED};
    const std::vector<int> options = {COR_OPTIONS_TOO_SMALL};
    // A call whose options name a log file that cannot be opened does nothing.
    const std::vector<int> logged = {COR_NOT_IN_CODE_PAGE, COR_NOT_WRITTEN};
    const std::vector<int> map = {COR_NO_SUCH_MAP, COR_NOT_WRITTEN};
    // What reading an archive can run into, shared by CorInstall and CorInspect. What only placing
    // its files can cause stands in install.
    const std::vector<int> archive = {COR_NO_SUCH_FILE,       COR_UNKNOWN_GAME,      COR_ARCHIVE_DAMAGED,
                                      COR_PASSWORD_NEEDED,    COR_HEADERS_ENCRYPTED, COR_WRONG_PASSWORD};
    // Joined by CorInstall alone. CorInspect leaves it out, so COR_NAME_TAKEN asked about for
    // CorInspect is an unknown status.
    const std::vector<int> install = {COR_INCOMPLETE,   COR_CANCELLED,          COR_GAME_NOT_INSTALLED,
                                      COR_NAME_TAKEN,   COR_NOTHING_TO_INSTALL, COR_PATH_TOO_LONG,
                                      COR_NOT_WRITTEN,  COR_TARGET_NOT_REMOVABLE, COR_GAME_UNDECIDED,
                                      COR_FILE_TAKEN};
    const std::vector<int> uninstall = {COR_INCOMPLETE, COR_CANCELLED, COR_MANIFEST_UNREADABLE, COR_PATH_TOO_LONG,
                                        COR_NOT_WRITTEN};
    // COR_NOT_WRITTEN is not here because CorPlay gets it from logged, and COR_FAILED comes from
    // always, though CorPlay has its own words for it in kStatusTexts.
    const std::vector<int> play = {COR_INCOMPLETE, COR_FILES_MISSING, COR_NO_SUCH_MAP};
    const std::vector<int> restore = {COR_NO_SUCH_FILE, COR_NOT_A_BACKUP, COR_BACKUP_OF_ANOTHER_USER,
                                      COR_RECORDS_NEWER, COR_INCOMPLETE, COR_FILES_MISSING};
    // The second family reports a transfer by these few statuses and not by libcurl's numbers; the
    // step in CorStatusText that asks libcurl serves DownloadFile only. CorInstall joins this
    // group too.
    const std::vector<int> download = {COR_NOT_IN_CODE_PAGE, COR_TARGET_BUSY, COR_CANCELLED,
                                       COR_HTTP_ERROR,       COR_DOWNLOAD_FAILED, COR_NOT_WRITTEN};
    const std::vector<int> address = {COR_SHA256_MISMATCH, COR_ADDRESS_NAMES_NO_FILE};
    // A list of its own for CorInstallMap instead of archive and install joined: a map file has no
    // password or encrypted headers to report, so those statuses stay unknown for it.
    const std::vector<int> mapFile = {COR_NO_SUCH_FILE,  COR_UNKNOWN_GAME,    COR_GAME_NOT_INSTALLED, COR_NAME_TAKEN,
                                  COR_PATH_TOO_LONG, COR_SHA256_MISMATCH, COR_NOT_WRITTEN,        COR_CANCELLED};
    // Built on the first call and kept from then on; the language makes that first construction
    // happen once even when threads race for it. Joined copies the statuses, so the table does not
    // depend on the local groups once the function has returned.
    static const std::vector<FunctionStatuses> table = {
        {"CorGetSteamUsers", Joined({always, steam})},
        {"CorGetGames", always},
        {"CorGetLibraries", Joined({always, steam})},
        {"CorGetPrefixes", always},
        {"CorGetSourceModsFolder", Joined({always, steam})},
        {"CorGetSteamFolder", Joined({always, steam})},
        {"CorGetSteamExe", Joined({always, steam})},
        {"CorInstall", Joined({always, options, user, archive, install, download, address})},
        {"CorInstallMap", Joined({always, options, user, mapFile})},
        {"CorInspect", Joined({always, options, logged, user, archive})},
        {"CorListInstallations", Joined({always, user})},
        {"CorListMaps", Joined({always, installation})},
        {"CorGetInstallation", Joined({always, installation})},
        {"CorUninstall", Joined({always, options, installation, uninstall})},
        {"CorSetPlayed", Joined({always, installation, map})},
        {"CorSetRating", Joined({always, installation, map})},
        {"CorPlay", Joined({always, options, logged, installation, play})},
        {"CorVerify", Joined({always, options, logged, installation, {COR_INCOMPLETE, COR_CANCELLED}})},
        {"CorCleanup", Joined({always, {COR_NOT_IN_CODE_PAGE}})},
        {"CorCleanupWithOptions", Joined({always, options, {COR_NOT_IN_CODE_PAGE, COR_NOT_WRITTEN}})},
        {"CorBackup", Joined({always, user, {COR_NOT_WRITTEN}})},
        {"CorBackupWithOptions", Joined({always, options, user, {COR_NOT_WRITTEN}})},
        {"CorRestore", Joined({always, user, restore})},
        {"CorRestoreListed", Joined({always, user, restore})},
        {"CorRestoreWithOptions", Joined({always, options, logged, user, restore})},
        {"CorDownload", Joined({always, options, download})},
    };
    return table;
}

// A status that function, a function of the second family, does not return.
bool IsNoneOfItsOwn(int status, const char* function)
{
    // Without a function there is no list to check against, so the status goes on to the general
    // rows.
    if (!function)
        return false;
    // The entry with the function's name decides. With "CorGetGames" and COR_NO_STEAM, the entry
    // is found, the status is not in its list, and the result is true.
    for (const FunctionStatuses& entry : SecondFamilyStatuses())
        if (std::strcmp(entry.function, function) == 0)
            return std::find(entry.statuses.begin(), entry.statuses.end(), status) == entry.statuses.end();
    // A name without an entry is not filtered. The functions of the first family, such as
    // InstallArchive, rely on this, and so does DownloadFile: an entry for it would have to list
    // libcurl's codes, or they would be refused before libcurl is asked for their words.
    return false;
}

// A general row fits any caller, also one that gives no function; a named row fits only its own
// function.
bool AppliesTo(const StatusText& entry, const char* function)
{
    // The test of function before strcmp is needed because CorStatusText accepts null, which
    // strcmp does not.
    return !entry.function || (function && std::strcmp(entry.function, function) == 0);
}

} // namespace

// Narrows down in steps: refuse a status the function does not return, look for a row, then ask
// libcurl for DownloadFile. Each path returns a text, never null, so a caller can print the result
// unchecked, as corfront does.
const char* CorStatusText(int status, const char* function)
{
    // Has to come before the search, since a general row would otherwise answer for a status that
    // this function never returns.
    if (IsNoneOfItsOwn(status, function))
        return "unknown status";
    // The first match wins, which is what lets a function's own row override the general one.
    for (const StatusText& entry : kStatusTexts)
        if (entry.status == status && AppliesTo(entry, function))
            return entry.text;
    // Every other status of a download is libcurl's own error code.
    if (function && std::strcmp(function, "DownloadFile") == 0 && status > 0)
        return curl_easy_strerror(static_cast<CURLcode>(status));
    // Reached by a status without a fitting row, unless it is a positive one of DownloadFile,
    // which libcurl has already answered.
    return "unknown status";
}

// Gives the number compiled into the library, while a caller's CORWORKS_VERSION_NUMBER comes from
// the header it was built with. Comparing the two, as corfront does before its other calls into
// the library, shows a DLL that does not match the header.
int CorGetVersion(void)
{
    return CORWORKS_VERSION_NUMBER;
}

// Returns the stored status detail and, on request, a copy of its subject. The caller owns the
// copy and releases it with CorFree, as Failed in corfront does.
int CorLastStatus(char** subject)
{
    // A null subject asks for the number alone. Otherwise the pointer is overwritten on each call,
    // with null when there is no subject, so a string from an earlier call must be released before
    // its variable is passed again.
    if (subject)
        *subject = StatusDetailSubject().empty() ? nullptr : NewStringCopy(StatusDetailSubject());
    return StatusDetail();
}
