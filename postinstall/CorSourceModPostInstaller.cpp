#include "CorSourceModPostInstaller.h"

#include "Cor7zArchive.h"
#include "CorChapterTitleUpgrader.h"
#include "CorGameInfoSteamPipeUpgrader.h"
#include "FolderTree.h"
#include "LocalizationChoice.h"
#include "PathText.h"

int CorSourceModPostInstaller::PostInstall(const char* folder)
{
    CorArchivePostInstallerBase::PostInstall(folder);
    if (!mArchive)
        return 0;
    // The two steps are independent: the titles are renamed even when the
    // game information could not be upgraded.
    if (CorGameInfoSteamPipeUpgrader(mInstallFolder.c_str(), mArchive->GetGameName().c_str()).UpgradeGameInfo() ==
        CorGameInfoSteamPipeUpgrader::kUpgraded)
        NoteUpgradedGameInfo();
    NoteWritten(CorChapterTitleUpgrader(mInstallFolder.c_str(),
                                        InstalledLocalizationFile(*mArchive, mInstallFolder).c_str(),
                                        mArchive->GetFilePart())
                    .UpgradeChapterTitles());
    return 0;
}

void CorSourceModPostInstaller::NoteUpgradedGameInfo()
{
    // Also when the search paths were there already: these are the bytes
    // the installation is left with, and a backup is there only when the
    // upgrade wrote it or the archive brought one.
    const std::string gameInfo = JoinPath(mInstallFolder.c_str(), "GameInfo.txt");
    for (const std::string& path : {gameInfo, gameInfo + ".backup.txt"})
        if (IsExistingFile(path))
            NoteWritten(path);
}
