// InstallArchive: one downloaded archive installed for one Steam user.
#include <memory>

#include "ArchiveInstallerFactory.h"
#include "Cor7zArchive.h"
#include "CorArchiveInstallerNoStructure.h"
#include "CorArchiveInstallerWithStructure.h"
#include "CorGoldSrcBundlePostInstaller.h"
#include "CorSourceBundlePostInstaller.h"
#include "CorSourceModPostInstaller.h"
#include "CorStorePrefs.h"
#include "PathRules.h"

namespace {

bool IsSourceGame(int appId)
{
    return appId > 219;
}

CorArchivePostInstallerBase* NewPostInstaller(int appId, int modType)
{
    if (IsSourceGame(appId)) {
        if (modType == eMOD_TYPE_BUNDLE)
            return new CorSourceBundlePostInstaller;
        return new CorSourceModPostInstaller;
    }
    return modType == eMOD_TYPE_BUNDLE ? new CorGoldSrcBundlePostInstaller : nullptr;
}

} // namespace

ICorArchiveInstaller* CreateArchiveInstaller(Cor7zArchive* archive, InstallProgressCallback callback,
                                             InstallProgress* context, const std::string& password,
                                             const std::string& userName)
{
    const int appId = CorStorePrefs::GetAppIDForGame(archive->GetGameName().c_str());
    const int modType = archive->GetModType();
    const bool structured =
        modType == eMOD_TYPE_MOD || modType == eMOD_TYPE_GOLDSRC_MOD || archive->IsProperBundle();
    CorArchiveInstallerBase* installer = structured
                                             ? static_cast<CorArchiveInstallerBase*>(new CorArchiveInstallerWithStructure)
                                             : new CorArchiveInstallerNoStructure;
    installer->SetArchive(archive);
    installer->SetUserName(userName);
    installer->SetPassword(password);
    installer->SetProgressCallback(callback, context);
    if (CorArchivePostInstallerBase* postInstaller = NewPostInstaller(appId, modType)) {
        postInstaller->SetArchive(archive);
        installer->SetPostInstaller(postInstaller);
    }
    return installer;
}

int InstallArchive(const char* archivePath, const char* userName, const char* password,
                   InstallProgressCallback callback, InstallProgress* context)
{
    // The user name becomes a folder of the install-data tree: it must be
    // one plain folder name, or the records would land elsewhere.
    if (!archivePath || !*archivePath || !IsPlainFolderName(userName))
        return -1;
    Cor7zArchive archive(archivePath, password);
    // Destroyed before the archive: the post-installer reads it to the end.
    const std::unique_ptr<ICorArchiveInstaller> installer(
        CreateArchiveInstaller(&archive, callback, context, password ? password : "", userName));
    return installer->Install();
}
