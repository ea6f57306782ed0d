/*
 * Decides from an archive's mod type, game and bundle layout how it is installed, then builds the
 * installer for it. The decision creates no installer objects, so it can be shown without
 * installing, and creation starts from the same decision. The installer keeps the archive and
 * report as plain pointers, so both must outlive it.
 */
#include "ArchiveInstallerFactory.h"

#include "Cor7zArchive.h"
#include "CorArchiveInstallerNoStructure.h"
#include "CorArchiveInstallerWithStructure.h"
#include "CorGoldSrcBundlePostInstaller.h"
#include "CorSourceBundlePostInstaller.h"
#include "CorSourceModPostInstaller.h"
#include "GeneratedModFiles.h"
#include "PlacementKind.h"

namespace {

// Gives a new object that the caller must hand on or delete, or null when the kind calls for no
// post-installer.
CorArchivePostInstallerBase* NewPostInstaller(ePOST_INSTALLER_KIND kind)
{
    switch (kind) {
    case ePOST_INSTALLER_SOURCE_MOD:
        return new CorSourceModPostInstaller;
    case ePOST_INSTALLER_SOURCE_BUNDLE:
        return new CorSourceBundlePostInstaller;
    case ePOST_INSTALLER_GOLDSRC_BUNDLE:
        return new CorGoldSrcBundlePostInstaller;
    default:
        return nullptr;
    }
}

} // namespace

ArchiveInstallerChoice ChooseArchiveInstaller(const Cor7zArchive& archive)
{
    const bool isSourceGame = !IsGoldSrcGame(archive.GetGameName().c_str());
    const int modType = archive.GetModType();
    ArchiveInstallerChoice choice;
    // Chosen apart from the post-installer: a bundle that is not a proper one is unstructured, yet
    // may still get a bundle post-installer. For a Source game, every type but a bundle gets the
    // Source mod one.
    choice.structured = modType == eMOD_TYPE_MOD || modType == eMOD_TYPE_GOLDSRC_MOD || archive.IsProperBundle();
    // A game that reads a bundle as part of itself needs none of a mod's files.
    if (modType == eMOD_TYPE_BUNDLE && !PlacementKindOf(archive.GetGameName()).MakesModFiles())
        choice.postInstaller = ePOST_INSTALLER_NONE;
    else if (isSourceGame)
        choice.postInstaller = modType == eMOD_TYPE_BUNDLE ? ePOST_INSTALLER_SOURCE_BUNDLE : ePOST_INSTALLER_SOURCE_MOD;
    else
        choice.postInstaller = modType == eMOD_TYPE_BUNDLE ? ePOST_INSTALLER_GOLDSRC_BUNDLE : ePOST_INSTALLER_NONE;
    return choice;
}

const char* PostInstallerKindName(ePOST_INSTALLER_KIND kind)
{
    switch (kind) {
    case ePOST_INSTALLER_SOURCE_MOD:
        return "Source mod";
    case ePOST_INSTALLER_SOURCE_BUNDLE:
        return "Source bundle";
    case ePOST_INSTALLER_GOLDSRC_BUNDLE:
        return "GoldSrc bundle";
    default:
        return "";
    }
}

ICorArchiveInstaller* CreateArchiveInstaller(Cor7zArchive* archive, InstallReport* report, const std::string& password,
                                             const std::string& userName)
{
    // The archive is dereferenced here, so it must not be null.
    const ArchiveInstallerChoice choice = ChooseArchiveInstaller(*archive);
    // The cast gives both branches one pointer type, which the conditional operator needs for two
    // different classes.
    CorArchiveInstallerBase* installer = choice.structured
                                             ? static_cast<CorArchiveInstallerBase*>(new CorArchiveInstallerWithStructure)
                                             : new CorArchiveInstallerNoStructure;
    installer->SetArchive(archive);
    installer->SetUserName(userName);
    installer->SetPassword(password);
    installer->SetReport(report);
    // The post-installer gets its archive before it is handed over; from then on the installer
    // owns it and deletes it.
    if (CorArchivePostInstallerBase* postInstaller = NewPostInstaller(choice.postInstaller)) {
        postInstaller->SetArchive(archive);
        installer->SetPostInstaller(postInstaller);
    }
    return installer;
}
