#pragma once

#include <string>

#include "ICorArchiveInstaller.h"

enum ePOST_INSTALLER_KIND {
    ePOST_INSTALLER_NONE,
    ePOST_INSTALLER_SOURCE_MOD,
    ePOST_INSTALLER_SOURCE_BUNDLE,
    ePOST_INSTALLER_GOLDSRC_BUNDLE
};

// Which installer and post-installer an archive gets: structured for mods,
// GoldSrc mods and proper bundles, unstructured for the rest; the
// post-installer by the game's engine (IsGoldSrcGame) and by whether
// the archive is a bundle. Also what cor.exe's inspect shows.
struct ArchiveInstallerChoice {
    bool structured;
    ePOST_INSTALLER_KIND postInstaller;
};
ArchiveInstallerChoice ChooseArchiveInstaller(const Cor7zArchive& archive);

// The post-installer in words, as an inspect shows it: "Source mod",
// "Source bundle", "GoldSrc bundle"; "" for none.
const char* PostInstallerKindName(ePOST_INSTALLER_KIND kind);

// The installer that ChooseArchiveInstaller names, configured and given its
// post-installer. The caller owns the result.
ICorArchiveInstaller* CreateArchiveInstaller(Cor7zArchive* archive, InstallReport* report, const std::string& password,
                                             const std::string& userName);
