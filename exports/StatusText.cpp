// The words for every status of the flat exports, and the library's version.
#include <cstring>

#include <curl/curl.h>

#include "OwnedString.h"
#include "StatusDetail.h"
#include "corworks.h"

// The download statuses are libcurl's own codes under our names.
static_assert(COR_DOWNLOAD_HOST_NOT_FOUND == int{CURLE_COULDNT_RESOLVE_HOST}, "libcurl's code");
static_assert(COR_DOWNLOAD_NO_CONNECTION == int{CURLE_COULDNT_CONNECT}, "libcurl's code");
static_assert(COR_DOWNLOAD_HTTP_ERROR == int{CURLE_HTTP_RETURNED_ERROR}, "libcurl's code");
static_assert(COR_DOWNLOAD_WRITE_FAILED == int{CURLE_WRITE_ERROR}, "libcurl's code");
static_assert(COR_DOWNLOAD_TIMED_OUT == int{CURLE_OPERATION_TIMEDOUT}, "libcurl's code");

namespace {

struct StatusText {
    const char* function; // null: holds for every function
    int status;
    const char* text;
};

const StatusText kStatusTexts[] = {
    {"InstallArchive", -1,
     "nothing was installed: no such archive, nothing in it to install, no target folder for its game, a game "
     "Steam has not installed, an installed name that an installation of another archive holds, a placed path of "
     "260 characters or more, or a user name that is no plain folder name"},
    {"InstallArchive", COR_INSTALL_EXTRACT_FAILED,
     "7-Zip could not extract the archive: it is damaged, cut off, or locked by a password; nothing was recorded"},
    {"InstallArchive", COR_CANCELLED,
     "cancelled before it finished: what it had placed was removed again and nothing of it is listed; over an "
     "earlier installation of the same archive that it had begun to replace, that one is listed as incomplete: "
     "install it again or uninstall it"},
    {"CorInstall", COR_CANCELLED,
     "cancelled before it finished: what it had placed was removed again and nothing of it is listed; over an "
     "earlier installation of the same archive that it had begun to replace, that one is listed as incomplete: "
     "install it again or uninstall it"},
    {"CorPlay", COR_INCOMPLETE,
     "the installation did not finish installing, so it was not started: install the archive again or uninstall it"},
    {"CorVerify", COR_INCOMPLETE,
     "the installation did not finish installing: install the archive again or uninstall it"},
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
    {"DownloadFile", COR_CANCELLED, "cancelled; what arrived is kept for the next download to resume"},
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
    {nullptr, COR_INSTALL_FILE_TAKEN,
     "the archive would replace a file that another installation or the game placed in the folder they share; "
     "nothing was written: uninstall the other one first"},
    {nullptr, COR_NAME_TAKEN,
     "an installation of another archive has that installed name; nothing was written: uninstall it first, or "
     "rename the archive"},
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
    {nullptr, COR_OK, "done"},
    {nullptr, COR_MISSING_ARGUMENT, "a required argument is missing"},
};

bool AppliesTo(const StatusText& entry, const char* function)
{
    return !entry.function || (function && std::strcmp(entry.function, function) == 0);
}

} // namespace

const char* CorStatusText(int status, const char* function)
{
    for (const StatusText& entry : kStatusTexts)
        if (entry.status == status && AppliesTo(entry, function))
            return entry.text;
    // Every other status of a download is libcurl's own error code.
    if (function && std::strcmp(function, "DownloadFile") == 0 && status > 0)
        return curl_easy_strerror(static_cast<CURLcode>(status));
    return "unknown status";
}

int CorGetVersion(void)
{
    return CORWORKS_VERSION_NUMBER;
}

int CorLastStatus(char** subject)
{
    if (subject)
        *subject = StatusDetailSubject().empty() ? nullptr : NewStringCopy(StatusDetailSubject());
    return StatusDetail();
}
