#pragma once

#include <string>
#include <vector>

// ArchiveUserFolder, telling whether the new backup is in place: false
// when the user has no records folder or 7-Zip failed (an older backup then
// stays as it was).
bool BackUpUserFolder(const char* destinationFolder, const char* user);

// Putting back a backup that ArchiveUserFolder made: the 7z archive of one
// user folder of the install-data tree, that is one folder of installation
// folders.

enum eRESTORE_STATUS {
    eRESTORE_DONE = 0,
    eRESTORE_REFUSED = -1,            // no backup file, an unusable path or user name, or no install-data folder
    eRESTORE_NOT_A_BACKUP = -2,       // 7-Zip could not extract it, or it holds more than one folder of installations
    eRESTORE_OF_ANOTHER_USER = -3,    // it holds another user's records, and moving them was not asked for
    eRESTORE_OVER_NEWER_RECORDS = -4, // records it would replace changed after it was made
    eRESTORE_INCOMPLETE = -5          // some installations could not be put back; those stay as they were
};

struct UserFolderRestoreOptions {
    bool replaceNewerRecords = false; // put the backup's records over ones that changed after it
    bool intoAnotherUser = false;     // the backup of one user may go into another user's records
};

struct UserFolderRestore {
    int status = eRESTORE_REFUSED;
    std::string backupUser;               // whose records the backup holds
    std::vector<std::string> restored;    // the installations put back
    std::vector<std::string> newer;       // installations whose records changed after the backup
    std::vector<std::string> notRestored; // with eRESTORE_INCOMPLETE
    std::vector<std::string> filesMissing; // put back, but the folder they were installed into is gone
};

// Puts every installation of the backup back into the user's records, each
// in one step: its folder replaces the installation's folder whole, so that
// no record file of the two mixes with the other. Installations that the
// backup does not hold stay as they are. Nothing is changed when the backup
// cannot be used, or when an installation it would replace holds a file
// written after the newest file of the backup and replaceNewerRecords is
// not set (newer names those). Markers keep the date of their installation.
UserFolderRestore RestoreUserFolder(const std::string& backup, const std::string& user,
                                    const UserFolderRestoreOptions& options);
