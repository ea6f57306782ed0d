// InstallBSP: a single map file installed as a mod folder of its own.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "CorOSServices.h"
#include "FolderTree.h"
#include "GameRootFolder.h"
#include "GeneratedModFiles.h"
#include "InstallMarker.h"
#include "InstallRecords.h"
#include "OwnedString.h"
#include "PathText.h"
#include "PathRules.h"
#include "corworks.h"

namespace {

const int kBundle = 4;

class ProgressReporter {
public:
    ProgressReporter(InstallProgressCallback callback, InstallProgress* context)
        : mCallback(callback), mContext(context)
    {
    }
    void Notify(int percent)
    {
        if (!mCallback || !mContext)
            return;
        mContext->percent = percent;
        mCallback(mContext);
    }

private:
    InstallProgressCallback mCallback;
    InstallProgress* mContext;
};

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
};

// The mod folder is named after the map beside the game's content folders;
// a folder of that name that exists already belongs to the game or another
// mod (hl2.bsp would replace hl2\gameinfo.txt), unless it is this user's
// earlier install of the same map, which the record file names.
bool IsFreeOrOwnModFolder(const MapInstall& install)
{
    if (GetFileAttributesA(install.modFolder.c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    std::vector<RecordText> records;
    return ReadRecordFile(install.recordFile, records) && !records.empty() &&
           install.modFolder == records.front().Path();
}

bool PlanInstall(const char* bspPath, const char* userName, const char* gameName, MapInstall& install)
{
    if (!bspPath || !FitsPathLength({bspPath, userName, gameName}) || !IsCommandLineSafe(bspPath) ||
        !IsExistingFile(bspPath) || !IsPlainFolderName(userName))
        return false;
    install.fileName = FileNameOfAnyPath(bspPath);
    const std::string stem = MapNameOf(install.fileName);
    // The stem names both the archive folder and the mod folder.
    if (!IsPlainFolderName(stem.c_str()))
        return false;
    install.archiveFolder = TakeOwnedString(NewArchiveFolderPath(stem.c_str(), userName));
    const std::string root = TakeOwnedString(GetGameRootFolder(gameName, userName));
    if (install.archiveFolder.empty() || root.empty())
        return false;
    install.recordFile = TakeOwnedString(NewRecordFilePath(install.archiveFolder.c_str()));
    install.modFolder = JoinPath(root.c_str(), stem.c_str());
    install.mapsFolder = JoinPath(install.modFolder.c_str(), "maps");
    install.mapPath = JoinPath(install.mapsFolder.c_str(), install.fileName.c_str());
    // The map's path is the longest line that the records will hold.
    return install.mapPath.size() <= kMaxPathLength && IsCommandLineSafe(install.mapsFolder) &&
           IsFreeOrOwnModFolder(install);
}

bool WriteRecords(const MapInstall& install, ProgressReporter& progress)
{
    FILE* records = std::fopen(install.recordFile.c_str(), "w");
    progress.Notify(85);
    bool written = AppendMapRecord(records, install.modFolder.c_str()) == 0;
    progress.Notify(90);
    written = AppendMapRecord(records, install.mapPath.c_str()) == 0 && written;
    if (records)
        written = std::fclose(records) == 0 && written;
    progress.Notify(95);
    return written;
}

int Install(const MapInstall& install, const char* bspPath, const char* gameName, ProgressReporter& progress)
{
    CorOSServices::Mkdir(install.archiveFolder.c_str());
    progress.Notify(30);
    progress.Notify(50);
    CorOSServices::Mkdir(install.mapsFolder.c_str());
    progress.Notify(60);
    if (RunCommandOnPaths("copy /Y", {bspPath, install.mapsFolder}, 1) != 0 || !IsExistingFile(install.mapPath))
        return -1;
    progress.Notify(80);
    WriteInstallMarker(install.archiveFolder.c_str(), gameName, kBundle);
    if (!WriteRecords(install, progress))
        return -1;
    const char* modFolder = install.modFolder.c_str();
    WriteLiblistFile(install.fileName.c_str(), gameName, modFolder);
    WriteGameInfoFile(install.fileName.c_str(), gameName, modFolder);
    WriteClientSchemeFile(nullptr, gameName, modFolder);
    return 0;
}

} // namespace

int InstallBSP(const char* bspPath, const char* userName, const char* gameName, InstallProgressCallback callback,
               InstallProgress* context)
{
    ProgressReporter progress(callback, context);
    MapInstall install;
    const int result = PlanInstall(bspPath, userName, gameName, install) ? Install(install, bspPath, gameName, progress) : -1;
    progress.Notify(100);
    return result;
}
