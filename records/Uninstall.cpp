// Telling what an installation is from its marker, and removing it.
#include "PathRules.h"
#include "Uninstall.h"

#include <memory>
#include <string>
#include <vector>

#include "CorArchiveProperties.h"
#include "CorOSServices.h"
#include "CorStorePrefs.h"
#include "GameRootFolder.h"
#include "HandedOutBlock.h"
#include "InstallRecords.h"
#include "MapRecords.h"
#include "MarkerNames.h"
#include "OwnedString.h"
#include "PathText.h"
#include "RecordCommands.h"
#include "RemovablePath.h"
#include "RemovalCommands.h"
#include "corworks.h"

namespace {

using OwnedPath = std::unique_ptr<char[]>;

struct MapCompanion {
    const char* subfolder;
    const char* extension;
};

const MapCompanion kMapCompanions[] = {{"graphs", "ain"}, {"soundcache", "cache"}, {"soundcache", "manifest"}};

// The first line that "dir /B" writes for folder; "" when it lists nothing.
// The list file's deletion is waited for: left running, it could delete the
// list of the next lookup of the same installation before that is read.
std::string FirstNameInFolder(const std::string& folder, const char* installedName)
{
    const OwnedPath listFile(GetTempFilePath((std::string(installedName) + ".txt").c_str()));
    if (!listFile)
        return std::string();
    ListFolderToFile(folder.c_str(), listFile.get());
    char** lines = nullptr;
    const std::string first = GetLinesInFile(listFile.get(), &lines) > 0 ? lines[0] : "";
    ReleaseLineList(lines);
    RunFileDeletion(listFile.get(), true);
    return first;
}

// Where an installation of game can have placed anything: the sourcemods
// folder and the game's folder in its Steam library.
std::vector<std::string> InstallRoots(const std::string& game)
{
    return {TakeOwnedString(CorStorePrefs::GetSourceModsFolder()),
            TakeOwnedString(GetGameRootFolder(game.c_str(), "common"))};
}

void RemoveMapFile(const char* path)
{
    if (!RunFileDeletion(path, false))
        return;
    const std::string folder = FolderPartOf(path);
    char* stem = nullptr;
    char* extension = nullptr;
    CorOSServices::SplitFileFromExtension(FileNameOf(path).c_str(), &stem, &extension);
    const std::string mapStem = TakeOwnedString(stem);
    delete[] extension;
    if (folder.empty() || mapStem.empty())
        return;
    for (const MapCompanion& companion : kMapCompanions) {
        const OwnedPath companionPath(
            MakeMapCompanionPath(folder.c_str(), companion.subfolder, mapStem.c_str(), companion.extension));
        RunFileDeletion(companionPath.get(), false);
    }
}

} // namespace

char* MakeMapCompanionPath(const char* folder, const char* subfolder, const char* stem, const char* extension)
{
    if (!folder || !subfolder || !stem || !extension)
        return nullptr;
    char* fileName = nullptr;
    CorOSServices::AppendFileToExtension(stem, extension, &fileName);
    const std::string name = TakeOwnedString(fileName);
    return NewStringCopy(JoinPath(JoinPath(folder, subfolder).c_str(), name.c_str()));
}

int GetArchiveTypeFromInstalledName(const char* installedName, char** gameName, char* installedDate,
                                    const char* user)
{
    if (!installedName || !*installedName || !gameName || !FitsPathLength({installedName, user}))
        return eMOD_TYPE_NONE;
    const OwnedPath archiveFolder(NewArchiveFolderPath(installedName, user));
    if (!archiveFolder)
        return eMOD_TYPE_NONE;
    const std::string markerFolder = JoinPath(archiveFolder.get(), kMarkerFolderName);
    const std::string markerName = FirstNameInFolder(markerFolder, installedName);
    if (markerName.empty())
        return eMOD_TYPE_NONE;
    const int modType = GetArchiveTypeFromPath(markerName.c_str(), gameName);
    if (installedDate) {
        std::string markerPath = JoinPath(markerFolder.c_str(), markerName.c_str());
        CorOSServices::GetFileDates(&markerPath[0], installedDate, nullptr, nullptr);
    }
    return modType;
}

int UninstallArchive(const char* installedName, const char* user)
{
    if (!installedName || !FitsPathLength({installedName, user}))
        return -1;
    char* gameName = nullptr;
    const int modType = GetArchiveTypeFromInstalledName(installedName, &gameName, nullptr, user);
    const std::string game = TakeOwnedString(gameName);
    if (modType == eMOD_TYPE_NONE)
        return -2;

    char** lines = nullptr;
    char* folder = nullptr;
    const int count = GetLinesForInstalledArchiveFromFile(installedName, &lines, &folder, nullptr, user);
    const OwnedPath archiveFolder(folder);
    // Only what an install can have placed: a path of a changed record layout
    // ("3", ".") would otherwise be taken relative to the caller's folder.
    const std::vector<std::string> roots = InstallRoots(game);
    const bool isMapInstall = modType == eMOD_TYPE_MAP || modType == eMOD_TYPE_MAP_PACK;
    for (int line = kRecordPathLine; line < count; line += kRecordLineCount) {
        if (!IsRemovableBelow(lines[line], roots))
            continue;
        if (isMapInstall)
            RemoveMapFile(lines[line]);
        else
            StartFolderRemoval(lines[line]);
    }
    ReleaseLineList(lines);
    StartFolderRemoval(archiveFolder.get());
    return 0;
}
