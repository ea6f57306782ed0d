#include "CorSourceModPostInstaller.h"

#include "Cor7zArchive.h"
#include "CorChapterTitleUpgrader.h"
#include "CorGameInfoSteamPipeUpgrader.h"

int CorSourceModPostInstaller::PostInstall(const char* folder)
{
    CorArchivePostInstallerBase::PostInstall(folder);
    if (!mArchive)
        return 0;
    // The two steps are independent: the titles are renamed even when the
    // game information could not be upgraded.
    CorGameInfoSteamPipeUpgrader(mInstallFolder.c_str(), mArchive->GetGameName().c_str()).UpgradeGameInfo();
    CorChapterTitleUpgrader(mInstallFolder.c_str(), mArchive->GetLocalizationFileName().c_str(), mArchive->GetFilePart())
        .UpgradeChapterTitles();
    return 0;
}
