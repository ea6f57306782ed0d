// CorBackup and CorRestore: a user's records saved in one archive, and put back.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "CallLog.h"
#include "CallUser.h"
#include "CorList.h"
#include "ExportCall.h"
#include "FolderTree.h"
#include "PathText.h"
#include "StatusDetail.h"
#include "UserFolderBackup.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// CorBackupOptions as the first callers were built against it. It never
// moves, whatever fields are appended.
constexpr size_t kFirstBackupOptionsSize =
    offsetof(CorBackupOptions, logContext) + sizeof(CorBackupOptions::logContext);
// The size is checked only where pointers have 8 bytes, since elsewhere the first operand is
// already true. A field inserted before logContext would move its offset and stop the build here.
static_assert(sizeof(void*) != 8 || kFirstBackupOptionsSize == 64, "the first CorBackupOptions had 64 bytes");

// The names as one subject, "a, b".
Utf8Text Joined(const std::vector<std::string>& names)
{
    std::string joined;
    // An empty joined means nothing has been added yet, so "a" and "b" become "a" and then "a, b",
    // with no comma in front. No names give "".
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return AnsiToUtf8(AnsiText(joined));
}

// The folder must exist already, as it is not made here. It is checked before the user, so a call
// that is wrong in both reports the folder.
int Backup(const char* utf8User, const char* utf8Folder)
{
    if (!utf8Folder || !*utf8Folder)
        return COR_MISSING_ARGUMENT;
    AnsiText folder;
    if (!ArgumentToAnsi(utf8Folder, folder))
        return COR_NOT_IN_CODE_PAGE;
    AnsiText user;
    const int userStatus = FindCallUser(utf8User, user);
    if (userStatus != COR_OK)
        return userStatus;
    // Without the folder, BackUpUserFolder is not called. Both failures give the same status, and
    // its subject is the archive's path: for user "ann", the folder joined with "ann.7z".
    if (!IsExistingFolder(folder.Text()) || !BackUpUserFolder(folder.c_str(), user.c_str())) {
        SetCallStatus(COR_NOT_WRITTEN, AnsiToUtf8(AnsiText(JoinPath(folder.c_str(), (user.Text() + ".7z").c_str()))));
        return COR_NOT_WRITTEN;
    }
    return COR_OK;
}

// RestoreUserFolder's outcome as the second family's status, its subject
// naming what it concerns.
int RestoreStatus(const UserFolderRestore& restore, const char* utf8Backup)
{
    switch (restore.status) {
    case eRESTORE_DONE:
        return COR_OK;
    case eRESTORE_NOT_A_BACKUP:
        // utf8Backup is the caller's own text and already UTF-8, so it goes in as it is. The names
        // inside restore are ANSI and are converted first.
        SetStatusDetail(COR_NOT_A_BACKUP, utf8Backup);
        return COR_NOT_A_BACKUP;
    case eRESTORE_OF_ANOTHER_USER:
        SetCallStatus(COR_BACKUP_OF_ANOTHER_USER, AnsiToUtf8(AnsiText(restore.backupUser)));
        return COR_BACKUP_OF_ANOTHER_USER;
    case eRESTORE_OVER_NEWER_RECORDS:
        SetCallStatus(COR_RECORDS_NEWER, Joined(restore.newer));
        return COR_RECORDS_NEWER;
    case eRESTORE_INCOMPLETE:
        SetCallStatus(COR_INCOMPLETE, Joined(restore.notRestored));
        return COR_INCOMPLETE;
    // An outcome without a case of its own ends as a plain failure about the archive.
    default:
        SetStatusDetail(COR_FAILED, utf8Backup);
        return COR_FAILED;
    }
}

// The installations put back, each with whether it replaced newer records.
std::unique_ptr<CorList> RestoredList(const UserFolderRestore& restore)
{
    // The pointer owns the list while rows are added, so an allocation that fails halfway frees it
    // before GuardedCall turns the exception into COR_FAILED.
    std::unique_ptr<CorList> list(new CorList);
    for (const std::string& name : restore.restored) {
        list->AddRow();
        list->AddText(AnsiToUtf8(AnsiText(name)));
        // Columns are filled in the order of the Add calls: name, replaced newer records, files
        // missing. A name found in newer but not in filesMissing gives the row name, 1, 0.
        list->AddNumber(std::find(restore.newer.begin(), restore.newer.end(), name) != restore.newer.end() ? 1 : 0);
        list->AddNumber(std::find(restore.filesMissing.begin(), restore.filesMissing.end(), name) !=
                                restore.filesMissing.end()
                            ? 1
                            : 0);
    }
    return list;
}

int Restore(const char* utf8User, const char* utf8Backup, bool force, CorList** restored)
{
    if (!utf8Backup || !*utf8Backup)
        return COR_MISSING_ARGUMENT;
    AnsiText backup;
    if (!ArgumentToAnsi(utf8Backup, backup))
        return COR_NOT_IN_CODE_PAGE;
    AnsiText user;
    const int userStatus = FindCallUser(utf8User, user);
    if (userStatus != COR_OK)
        return userStatus;
    // Tested before RestoreUserFolder runs, so a mistyped path is reported as COR_NO_SUCH_FILE and
    // not as one of the restore's outcomes.
    if (!IsExistingFile(backup.Text())) {
        SetStatusDetail(COR_NO_SUCH_FILE, utf8Backup);
        return COR_NO_SUCH_FILE;
    }
    UserFolderRestoreOptions options;
    options.replaceNewerRecords = force;
    // Naming the user is asking for the records to go there.
    options.intoAnotherUser = utf8User != nullptr;
    const UserFolderRestore restore = RestoreUserFolder(backup.Text(), user.Text(), options);
    const int status = RestoreStatus(restore, utf8Backup);
    // A list is built only for COR_OK; after COR_INCOMPLETE the names are in the status subject
    // instead. release() hands ownership to the caller, who frees the list with CorFreeList.
    if (restored && status == COR_OK)
        *restored = RestoredList(restore).release();
    // Put back all the same: the records are the user's. The subject names
    // those that cannot be played until they are installed again.
    if (status == COR_OK && !restore.filesMissing.empty())
        SetCallStatus(COR_FILES_MISSING, Joined(restore.filesMissing));
    // This is still COR_OK when files are missing. GuardedCall adds a detail only to a failed
    // status, so COR_FILES_MISSING stays readable as the last status beside a successful return.
    return status;
}

} // namespace

int CorBackup(const char* user, const char* folder)
{
    return GuardedCall([&] { return Backup(user, folder); });
}

int CorBackupWithOptions(const CorBackupOptions* options)
{
    // GuardedCall is the outer of the two, so a failure to read the options or open the log file
    // also gets its cause recorded.
    return GuardedCall([&] {
        return LoggedCall(options, kFirstBackupOptionsSize,
                          [](const CorBackupOptions& read) { return Backup(read.user, read.folder); });
    });
}

int CorRestore(const char* user, const char* backup, int force)
{
    // The null means that no list is wanted, so Restore skips building one.
    return GuardedCall([&] { return Restore(user, backup, force != 0, nullptr); });
}

int CorRestoreListed(const char* user, const char* backup, int force, CorList** restored)
{
    return GuardedCall([&]() -> int {
        // Here the list is required, unlike in CorRestoreWithOptions. The caller's pointer is
        // cleared before the work, so a call that stops early does not leave an old value in it.
        if (!restored)
            return COR_MISSING_ARGUMENT;
        *restored = nullptr;
        return Restore(user, backup, force != 0, restored);
    });
}

int CorRestoreWithOptions(const CorBackupOptions* options, CorList** restored)
{
    return GuardedCall([&]() -> int {
        // Cleared before the options are read, so even COR_OPTIONS_TOO_SMALL leaves null behind.
        if (restored)
            *restored = nullptr;
        return LoggedCall(options, kFirstBackupOptionsSize, [&](const CorBackupOptions& read) {
            return Restore(read.user, read.backup, read.force != 0, restored);
        });
    });
}
