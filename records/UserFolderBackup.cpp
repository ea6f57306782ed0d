// The backup of a user's records: the whole user folder in one 7z archive,
// and putting it back.
#include "UserFolderBackup.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "AsciiCase.h"
#include "CommandLine.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "FolderTree.h"
#include "InstallRecords.h"
#include "MarkerNames.h"
#include "PathRules.h"
#include "PathText.h"
#include "SevenZipCommand.h"
#include "TextFileRewrite.h"
#include "corworks.h"

bool BackUpUserFolder(const char* destinationFolder, const char* user)
{
    const std::unique_ptr<char[]> userFolder(CorOSServices::GetInstallDataFolder(user));
    if (!userFolder || !IsExistingFolder(userFolder.get()) || !destinationFolder || !FitsPathLength({destinationFolder}))
        return false;
    const std::string archive = JoinPath(destinationFolder, (std::string(user) + ".7z").c_str());
    // 7zr adds to an archive that exists: the backup is made afresh beside
    // the old one, which it replaces only once it is complete.
    const std::string fresh = archive + ".new";
    std::remove(fresh.c_str());
    if (Cor7zArchive::MakeArchive(userFolder.get(), fresh.c_str()) == 0 && MoveFileOver(fresh.c_str(), archive.c_str()))
        return true;
    std::remove(fresh.c_str());
    return false;
}

void ArchiveUserFolder(const char* destinationFolder, const char* user)
{
    BackUpUserFolder(destinationFolder, user);
}

namespace {

// Where a backup is unpacked: a hidden folder of this process in the
// install-data root, on the volume of the user folders, so that an
// installation's folder moves into place in one rename.
class RestoreScratchFolder {
public:
    explicit RestoreScratchFolder(const std::string& root)
        : mPath(JoinPath(root.c_str(), (".restore-" + std::to_string(GetCurrentProcessId())).c_str()))
    {
        RemoveOwnTree(mPath);
        if (MakeOwnFolders(mPath))
            SetFileAttributesA(mPath.c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    ~RestoreScratchFolder() { RemoveOwnTree(mPath); }
    RestoreScratchFolder(const RestoreScratchFolder&) = delete;
    RestoreScratchFolder& operator=(const RestoreScratchFolder&) = delete;

    const std::string& Path() const { return mPath; }
    // Where an installation's folder waits while the backup's takes its place.
    std::string ReplacedFolder(const std::string& installedName) const
    {
        return JoinPath(JoinPath(mPath.c_str(), "replaced").c_str(), installedName.c_str());
    }

private:
    std::string mPath;
};

bool Unpack(const std::string& backup, const std::string& folder)
{
    SevenZipCommand extract("x");
    extract.AddPassword(nullptr).Add("-y").Add("-o" + folder).Add(backup);
    return extract.CanRun() && extract.Run() == 0;
}

// The one folder a backup holds, the user folder it was made of; "" when it
// holds anything else, or anything below that is no plain folder of
// installation folders (a link could lead out of the tree).
std::string BackupUserFolderIn(const std::string& unpacked)
{
    const std::vector<FolderItem> top = ListFolder(unpacked);
    if (top.size() != 1 || !top[0].isFolder || top[0].isLink)
        return std::string();
    const std::string userFolder = JoinPath(unpacked.c_str(), top[0].name.c_str());
    for (const FolderItem& item : ListFolder(userFolder))
        if (!item.isFolder || !IsPlainFolderName(item.name.c_str()))
            return std::string();
    return HoldsLink(userFolder) ? std::string() : userFolder;
}

// The last write of any file below folder, in FILETIME ticks; 0 for none.
unsigned long long NewestFileWrite(const std::string& folder)
{
    unsigned long long newest = 0;
    for (const FolderItem& item : ListTree(folder))
        if (!item.isFolder)
            newest = std::max(newest, item.writeTime);
    return newest;
}

// An installation's date is its marker's creation time, which a 7z backup
// does not hold (7-Zip keeps the last write only): on Windows an unpacked
// marker would be dated by the restore. The marker is written once, empty,
// so its last write is the date.
void DateMarkersByTheirWrite(const std::string& installationFolder)
{
    const std::string markerFolder = JoinPath(installationFolder.c_str(), kMarkerFolderName);
    for (const FolderItem& marker : ListFolder(markerFolder)) {
        if (marker.isFolder)
            continue;
        const std::string path = JoinPath(markerFolder.c_str(), marker.name.c_str());
        const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        FILETIME written;
        written.dwLowDateTime = static_cast<DWORD>(marker.writeTime);
        written.dwHighDateTime = static_cast<DWORD>(marker.writeTime >> 32);
        SetFileTime(file, &written, nullptr, nullptr);
        CloseHandle(file);
    }
}

// Moves the backup's installation folder into place; an installation folder
// there waits in the scratch folder until then, and goes back when the move
// fails.
bool PutBack(const std::string& source, const std::string& target, const std::string& replaced)
{
    const bool hadOne = IsExistingPath(target);
    if (hadOne && (!MakeOwnFolders(FolderPartOf(replaced.c_str())) || !MoveFileOver(target.c_str(), replaced.c_str())))
        return false;
    if (MoveFileOver(source.c_str(), target.c_str())) {
        DateMarkersByTheirWrite(target);
        return true;
    }
    if (hadOne)
        MoveFileOver(replaced.c_str(), target.c_str());
    return false;
}

} // namespace

UserFolderRestore RestoreUserFolder(const std::string& backup, const std::string& user,
                                    const UserFolderRestoreOptions& options)
{
    UserFolderRestore restore;
    const std::string root = InstallDataRootFolder();
    if (root.empty() || !IsPlainFolderName(user.c_str()) || !FitsPathLength({backup.c_str(), user.c_str()}) ||
        !IsExistingFile(backup) || !IsCommandLineSafe(backup))
        return restore;
    const std::string userFolder = JoinPath(root.c_str(), user.c_str());
    const RestoreScratchFolder scratch(root);
    if (!IsCommandLineSafe(scratch.Path()))
        return restore;
    restore.status = eRESTORE_NOT_A_BACKUP;
    const std::string unpacked = BackupUserFolderIn(Unpack(backup, scratch.Path()) ? scratch.Path() : std::string());
    if (unpacked.empty())
        return restore;
    restore.backupUser = FileNameOf(unpacked.c_str());
    if (!options.intoAnotherUser && !EqualsIgnoringCase(restore.backupUser, user)) {
        restore.status = eRESTORE_OF_ANOTHER_USER;
        return restore;
    }

    const unsigned long long madeAt = NewestFileWrite(unpacked);
    std::vector<std::string> installations;
    for (const FolderItem& item : ListFolder(unpacked)) {
        installations.push_back(item.name);
        const std::string current = JoinPath(userFolder.c_str(), item.name.c_str());
        if (NewestFileWrite(current) > madeAt)
            restore.newer.push_back(item.name);
    }
    if (!restore.newer.empty() && !options.replaceNewerRecords) {
        restore.status = eRESTORE_OVER_NEWER_RECORDS;
        return restore;
    }
    if (!MakeOwnFolders(userFolder)) {
        restore.status = eRESTORE_INCOMPLETE;
        restore.notRestored = installations;
        return restore;
    }
    for (const std::string& name : installations) {
        const bool putBack = PutBack(JoinPath(unpacked.c_str(), name.c_str()), JoinPath(userFolder.c_str(), name.c_str()),
                                     scratch.ReplacedFolder(name));
        (putBack ? restore.restored : restore.notRestored).push_back(name);
        // Records outlive the files they name: a backup older than an
        // uninstall puts back installations whose folder is gone.
        if (putBack && StandingOf(name, user) == InstallationStanding::kMissing)
            restore.filesMissing.push_back(name);
    }
    restore.status = restore.notRestored.empty() ? eRESTORE_DONE : eRESTORE_INCOMPLETE;
    return restore;
}
