// InstallArchive: one downloaded archive installed for one Steam user.
#include <memory>

#include "ArchiveInstallerFactory.h"
#include "Cor7zArchive.h"
#include "InstallWithObserver.h"
#include "PathRules.h"
#include "corworks.h"

// A failed extraction reaches the caller as the archive reported it.
static_assert(int{e7Z_EXTRACT_FAILED} == COR_INSTALL_EXTRACT_FAILED, "InstallArchive's status");

int InstallArchive(const char* archivePath, const char* userName, const char* password,
                   InstallProgressCallback callback, InstallProgress* context)
{
    // The user name becomes a folder of the install-data tree: it must be
    // one plain folder name, or the records would land elsewhere.
    if (!archivePath || !*archivePath || !IsPlainFolderName(userName) || !FitsPathLength({archivePath, userName}))
        return -1;
    Cor7zArchive archive(archivePath, password);
    // Destroyed before the archive: the post-installer reads it to the end.
    const std::unique_ptr<ICorArchiveInstaller> installer(
        CreateArchiveInstaller(&archive, callback, context, password ? password : "", userName));
    return installer->Install();
}

int InstallArchiveWithObserver(const char* archivePath, const char* userName, const char* password,
                               const WorkObserver& observer)
{
    (void)observer;
    return InstallArchive(archivePath, userName, password, nullptr, nullptr);
}
