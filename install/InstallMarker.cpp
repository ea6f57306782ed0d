#include "InstallMarker.h"

#include <cstdio>
#include <memory>

#include "CorArchiveProperties.h"
#include "CorOSServices.h"
#include "FolderTree.h"
#include "MarkerNames.h"
#include "PathRules.h"

void WriteInstallMarker(const char* installDataFolder, const char* gameName, int modType)
{
    const char* suffix = GetMarkerSuffixForModType(modType);
    if (!installDataFolder || !gameName || !suffix)
        return;
    char* name = nullptr;
    CorOSServices::AppendFileToExtension(gameName, suffix + 1, &name);
    std::unique_ptr<char[]> markerName(name);
    // The game name comes from the archive's file name: it must not lead the
    // marker out of its folder.
    if (!IsPlainFolderName(markerName.get()))
        return;

    char* folder = nullptr;
    CorOSServices::MakePath(installDataFolder, kMarkerFolderName, &folder);
    std::unique_ptr<char[]> markerFolder(folder);
    char* path = nullptr;
    CorOSServices::MakePath(markerFolder.get(), markerName.get(), &path);
    std::unique_ptr<char[]> markerPath(path);

    // The install-data tree is the library's own: made in-process, not by a
    // start of cmd of its own.
    MakeOwnFolders(markerFolder.get());
    if (FILE* marker = std::fopen(markerPath.get(), "w"))
        std::fclose(marker);
}
