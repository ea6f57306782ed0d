// InstallBSP: a single map file installed as a mod folder of its own, or
// where its game reads user content as part of itself.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "CorOSServices.h"
#include "FolderTree.h"
#include "GeneratedModFiles.h"
#include "InstallMap.h"
#include "InstallMarker.h"
#include "InstallRecords.h"
#include "OwnedString.h"
#include "PathText.h"
#include "PlacementKind.h"
#include "PathRules.h"
#include "StatusDetail.h"
#include "corworks.h"

namespace {

const int kBundle = 4;

// Windows takes both separators in a path.
std::string FileNameOfAnyPath(const char* path)
{
    const char* separator = std::strrchr(path, '\\');
    const char* slash = std::strrchr(path, '/');
    if (!separator || (slash && slash > separator))
        separator = slash;
    return separator ? separator + 1 : path;
}

// Where a map goes, worked out and checked before anything is written.
struct MapInstall {
    std::string fileName;
    std::string archiveFolder; // the user's record of the install
    std::string recordFile;
    std::string modFolder;
    std::string mapsFolder;
    std::string mapPath;
    bool makesModFiles = true;
};

// The mod folder is named after the map beside the game's content folders;
// a folder of that name that exists already belongs to the game or another
// mod (hl2.bsp would replace hl2\gameinfo.txt), unless it is this user's
// earlier install of the same map, which the record file names. In the
// folder that every installation of the game shares, the same holds for
// the map file.
bool IsFreeOrOwn(const std::string& path, const MapInstall& install)
{
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    std::vector<RecordText> records;
    return ReadRecordFile(install.recordFile, records) && !records.empty() &&
           install.modFolder == records.front().Path();
}

// False with the cause kept when it is not.
bool Refused(int cause, const std::string& subject)
{
    SetStatusDetail(cause, subject);
    return false;
}

bool PlanInstall(const char* bspPath, const char* userName, const char* gameName, MapInstall& install)
{
    if (!bspPath || !userName || !gameName)
        return false;
    if (!FitsPathLength({bspPath, userName, gameName}))
        return Refused(COR_PATH_TOO_LONG, bspPath);
    if (!IsCommandLineSafe(bspPath) || !IsExistingFile(bspPath))
        return Refused(COR_NO_SUCH_FILE, bspPath);
    if (!IsPlainFolderName(userName))
        return Refused(COR_UNKNOWN_USER, userName);
    install.fileName = FileNameOfAnyPath(bspPath);
    const std::string stem = MapNameOf(install.fileName);
    // The stem names both the archive folder and the mod folder.
    if (!IsPlainFolderName(stem.c_str()))
        return Refused(COR_NAME_TAKEN, stem);
    install.archiveFolder = TakeOwnedString(NewArchiveFolderPath(stem.c_str(), userName));
    if (install.archiveFolder.empty())
        return Refused(COR_NOT_WRITTEN, stem);
    // Where the game reads it: a mod folder of its own, or a folder the game
    // reads as part of itself.
    const PlacementKind& kind = PlacementKindOf(gameName);
    install.modFolder = kind.TargetFolder(gameName, stem);
    if (install.modFolder.empty())
        return Refused(COR_GAME_NOT_INSTALLED, gameName);
    install.makesModFiles = kind.MakesModFiles();
    install.recordFile = TakeOwnedString(NewRecordFilePath(install.archiveFolder.c_str()));
    install.mapsFolder = JoinPath(install.modFolder.c_str(), "maps");
    install.mapPath = JoinPath(install.mapsFolder.c_str(), install.fileName.c_str());
    const bool shared = !kind.SharedFolder(gameName).empty();
    // The map's path is the longest line that the records will hold.
    if (install.mapPath.size() > kMaxPathLength)
        return Refused(COR_PATH_TOO_LONG, install.mapPath);
    if (!IsCommandLineSafe(install.mapsFolder))
        return Refused(COR_NOT_WRITTEN, install.mapsFolder);
    const std::string& claimed = shared ? install.mapPath : install.modFolder;
    return IsFreeOrOwn(claimed, install) || Refused(COR_NAME_TAKEN, claimed);
}

bool WriteRecords(const MapInstall& install, const MapInstallSteps& steps)
{
    FILE* records = std::fopen(install.recordFile.c_str(), "w");
    steps(85);
    bool written = AppendMapRecord(records, install.modFolder.c_str()) == 0;
    steps(90);
    written = AppendMapRecord(records, install.mapPath.c_str()) == 0 && written;
    if (records)
        written = std::fclose(records) == 0 && written;
    steps(95);
    return written || Refused(COR_NOT_WRITTEN, install.recordFile);
}

int Install(const MapInstall& install, const char* bspPath, const char* gameName, const MapInstallSteps& steps)
{
    CorOSServices::Mkdir(install.archiveFolder.c_str());
    steps(30);
    steps(50);
    CorOSServices::Mkdir(install.mapsFolder.c_str());
    steps(60);
    if (RunCommandOnPaths("copy /Y", {bspPath, install.mapsFolder}, 1) != 0 || !IsExistingFile(install.mapPath)) {
        SetStatusDetail(COR_NOT_WRITTEN, install.mapPath);
        return -1;
    }
    steps(80);
    WriteInstallMarker(install.archiveFolder.c_str(), gameName, kBundle);
    if (!WriteRecords(install, steps))
        return -1;
    if (!install.makesModFiles)
        return 0;
    const char* modFolder = install.modFolder.c_str();
    WriteLiblistFile(install.fileName.c_str(), gameName, modFolder);
    WriteGameInfoFile(install.fileName.c_str(), gameName, modFolder);
    WriteClientSchemeFile(nullptr, gameName, modFolder);
    return 0;
}

} // namespace

int InstallMapWithSteps(const char* bspPath, const char* userName, const char* gameName,
                        const MapInstallSteps& steps, std::string& installedName)
{
    ClearStatusDetail();
    MapInstall install;
    int result = -1;
    if (PlanInstall(bspPath, userName, gameName, install)) {
        installedName = MapNameOf(install.fileName);
        result = steps(0) ? Install(install, bspPath, gameName, steps) : COR_CANCELLED;
    }
    steps(100);
    return result;
}

int InstallBSP(const char* bspPath, const char* userName, const char* gameName, InstallProgressCallback callback,
               InstallProgress* context)
{
    std::string installedName;
    return InstallMapWithSteps(bspPath, userName, gameName,
                               [callback, context](int percent) {
                                   // The callback hears the steps from 30 on, and only with a record to fill.
                                   if (callback && context && percent > 0) {
                                       context->percent = percent;
                                       callback(context);
                                   }
                                   return true;
                               },
                               installedName);
}
