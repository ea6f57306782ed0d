// InstallBSP: a single map file installed as a mod folder of its own.
#include <cstdio>
#include <cstring>
#include <string>

#include "CommandLine.h"
#include "CorOSServices.h"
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

// coolmap.bsp gives coolmap; a name of four characters or fewer stays whole.
std::string StemOf(const std::string& fileName)
{
    return fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : fileName;
}

void WriteRecords(const std::string& recordFile, const std::string& modFolder, const std::string& mapPath,
                  ProgressReporter& progress)
{
    FILE* records = recordFile.empty() ? nullptr : std::fopen(recordFile.c_str(), "w");
    progress.Notify(85);
    AppendMapRecord(records, modFolder.c_str());
    progress.Notify(90);
    AppendMapRecord(records, mapPath.c_str());
    if (records)
        std::fclose(records);
    progress.Notify(95);
}

} // namespace

int InstallBSP(const char* bspPath, const char* userName, const char* gameName, InstallProgressCallback callback,
               InstallProgress* context)
{
    ProgressReporter progress(callback, context);
    const std::string fileName = FileNameOf(bspPath);
    const std::string stem = StemOf(fileName);

    // The stem names both the archive folder and the mod folder, so it must
    // be one plain folder name; the path itself goes into the copy command.
    const bool usableMap = bspPath && IsCommandLineSafe(bspPath) && IsPlainFolderName(stem.c_str());
    const std::string archiveFolder = usableMap ? TakeOwnedString(NewArchiveFolderPath(stem.c_str(), userName)) : "";
    const std::string recordFile =
        archiveFolder.empty() ? "" : TakeOwnedString(NewRecordFilePath(archiveFolder.c_str()));
    if (!archiveFolder.empty())
        CorOSServices::Mkdir(archiveFolder.c_str());
    progress.Notify(30);
    if (!archiveFolder.empty())
        WriteInstallMarker(archiveFolder.c_str(), gameName, kBundle);
    progress.Notify(50);

    int result = -1;
    const std::string root = TakeOwnedString(GetGameRootFolder(gameName, userName));
    if (usableMap && !root.empty()) {
        const std::string modFolder = JoinPath(root.c_str(), stem.c_str());
        const std::string mapsFolder = JoinPath(modFolder.c_str(), "maps");
        CorOSServices::Mkdir(mapsFolder.c_str());
        progress.Notify(60);
        RunCommandOnPaths("copy /Y", {bspPath, mapsFolder}, 1);
        progress.Notify(80);
        WriteRecords(recordFile, modFolder, JoinPath(mapsFolder.c_str(), fileName.c_str()), progress);
        result = 0;

        WriteLiblistFile(fileName.c_str(), gameName, modFolder.c_str());
        WriteGameInfoFile(fileName.c_str(), gameName, modFolder.c_str());
        WriteClientSchemeFile(nullptr, gameName, modFolder.c_str());
    }
    progress.Notify(100);
    return result;
}
