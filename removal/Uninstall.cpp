// Removing an installation: what its manifest proves it placed, then its records.
#include <algorithm>
#include <string>
#include <vector>

#include "AsciiCase.h"
#include "FolderTree.h"
#include "InstallLog.h"
#include "InstallManifest.h"
#include "InstallRecords.h"
#include "MapRecords.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PathText.h"
#include "RemovalCommands.h"
#include "RemovalPlan.h"
#include "RemovablePath.h"
#include "RemovableTarget.h"
#include "Uninstall.h"
#include "StatusDetail.h"
#include "TargetIndex.h"
#include "corworks.h"

namespace {

// What shows that an installation of installedName made folder, and is
// removed last: its owner file, and the one layout a single-map install
// makes, which records nothing else.
std::vector<std::string> MarksOf(const std::string& folder, const std::string& installedName)
{
    const std::string maps = JoinPath(folder.c_str(), "maps");
    return {OwnerFilePathOf(folder), JoinPath(maps.c_str(), (installedName + ".bsp").c_str())};
}

bool IsMarkedFor(const std::string& folder, const std::string& installedName)
{
    // A relative record line would be looked up in the current folder.
    return IsPlainAbsolutePath(folder) && (EqualsIgnoringCase(InstalledNameOfOwnerFile(folder), installedName) ||
                                           IsExistingFile(MarksOf(folder, installedName).back()));
}

// What of the plan the manifest proves the installation placed: a target
// folder whole only while it holds the installation's owner file and no
// other installation shares it; else the
// files inside it that still are as they were placed, and the folders the
// installation made once they are empty. A recorded path the manifest does
// not hold stays.
RemovalPlan ProvenByManifest(const RemovalPlan& plan, const InstallManifest& manifest)
{
    RemovalPlan proven;
    proven.kept = plan.kept;
    proven.targetAccepted = plan.targetAccepted;
    std::vector<std::string> folders = plan.folders;
    folders.insert(folders.end(), plan.sharedFolders.begin(), plan.sharedFolders.end());
    for (const std::string& folder : folders) {
        const bool shared = std::find(plan.sharedFolders.begin(), plan.sharedFolders.end(), folder) !=
                            plan.sharedFolders.end();
        if (!shared && IsOwnedFolder(folder, manifest.id)) {
            proven.folders.push_back(folder);
            continue;
        }
        for (const ManifestFile& file : manifest.files) {
            if (!IsInsideFolder(file.path, folder))
                continue;
            if (IsFileAsListed(file.path, file.size, file.writeTime))
                proven.files.push_back(file.path);
            else if (IsExistingPath(file.path))
                proven.kept.push_back({file.path, "changed since it was placed"});
        }
        for (auto created = manifest.createdFolders.rbegin(); created != manifest.createdFolders.rend(); ++created)
            if (IsSamePath(*created, folder) || IsInsideFolder(*created, folder))
                proven.emptyFolders.push_back(*created);
        if (shared)
            AddFoldersLeftEmpty(proven.files, folder, proven.emptyFolders);
    }
    return proven;
}

// Tells the observer each file removed, of those the plan names.
class RemovalProgress {
public:
    RemovalProgress(const RemovalPlan& plan, const WorkObserver& observer) : mObserver(observer)
    {
        if (!mObserver)
            return;
        for (const std::string& folder : plan.folders)
            mTotal += static_cast<long long>(CountFilesBelow(folder));
        mTotal += std::count_if(plan.files.begin(), plan.files.end(), IsExistingFile);
    }

    // The first report; false when the observer asks to stop.
    bool Start() const { return !mObserver || mObserver({WorkPhase::kRemoving, 0, mTotal}); }
    std::function<void()> Counter()
    {
        if (!mObserver)
            return {};
        // Removal is not undone: what the observer answers now changes nothing.
        return [this] { mObserver({WorkPhase::kRemoving, std::min(++mDone, mTotal), mTotal}); };
    }

private:
    const WorkObserver& mObserver;
    long long mTotal = 0;
    long long mDone = 0;
};

void RunRemoval(const RemovalPlan& plan, const std::string& installedName, const std::function<void()>& fileRemoved)
{
    for (const std::string& folder : plan.folders) {
        const std::vector<std::string> marks = MarksOf(folder, installedName);
        if (std::any_of(marks.begin(), marks.end(), IsExistingPath))
            RemoveFolderMarksLast(folder, marks, fileRemoved);
        else
            RemoveFolderTree(folder, fileRemoved);
    }
    DeleteFiles(plan.files, fileRemoved);
    for (const std::string& folder : plan.emptyFolders)
        RemoveEmptyFolder(folder);
}

// The first planned path still there, for a folder the first file left in
// it (what a user can close); "" when all are gone.
std::string FirstLeftOver(const RemovalPlan& plan, const std::string& installedName)
{
    for (const std::string& folder : plan.folders) {
        if (!IsExistingPath(folder))
            continue;
        const std::vector<std::string> marks = MarksOf(folder, installedName);
        for (const FolderItem& item : ListTree(folder)) {
            const std::string path = JoinPath(folder.c_str(), item.name.c_str());
            if (!item.isFolder && std::none_of(marks.begin(), marks.end(),
                                               [&](const std::string& mark) { return IsSamePath(mark, path); }))
                return path;
        }
        return folder;
    }
    for (const std::string& path : plan.files)
        if (IsExistingPath(path))
            return path;
    return "";
}

int Incomplete(const std::string& why)
{
    SetStatusDetail(COR_INCOMPLETE, why);
    return COR_UNINSTALL_INCOMPLETE;
}

// Without its manifest nothing the installation placed can be told from
// what it did not: nothing is removed.
int RefuseUnreadableManifest(const std::string& archiveFolder)
{
    const std::string why = ManifestPathOf(archiveFolder) +
                            " cannot be read (damaged, cut off, or written by a newer version), so nothing shows "
                            "what the installation placed; nothing was removed";
    LogInstallNote("Not uninstalled: " + why);
    SetStatusDetail(COR_MANIFEST_UNREADABLE, why);
    return COR_UNINSTALL_MANIFEST_UNREADABLE;
}

// For the front end to say what stays for other installations: their
// paths, one a line, as the subject of a success.
void TellWhatOthersKeep(const RemovalPlan& plan)
{
    std::string paths;
    for (const KeptPath& kept : plan.kept)
        if (kept.namedByOthers)
            paths += (paths.empty() ? "" : "\n") + kept.path;
    if (!paths.empty())
        SetStatusDetail(COR_OK, paths);
}

} // namespace

// The records go only once the files they name are gone: an installation
// whose files stay behind stays listed, so that it can be uninstalled again.
int UninstallArchive(const char* installedName, const char* user)
{
    return UninstallArchiveObserved(installedName, user, {});
}

int UninstallArchiveObserved(const char* installedName, const char* user, const WorkObserver& observer)
{
    ClearStatusDetail();
    if (!installedName || !FitsPathLength({installedName, user}))
        return -1;
    char* gameName = nullptr;
    const int modType = GetArchiveTypeFromInstalledName(installedName, &gameName, nullptr, user);
    const std::string game = TakeOwnedString(gameName);
    if (modType == eMOD_TYPE_NONE)
        return -2;
    return RemoveInstallation(installedName, user, game, modType == eMOD_TYPE_MAP || modType == eMOD_TYPE_MAP_PACK,
                              observer);
}

int RemoveInstallation(const std::string& installedName, const std::string& user, const std::string& game,
                       bool isMapInstall, const WorkObserver& observer)
{
    const std::string archiveFolder = TakeOwnedString(NewArchiveFolderPath(installedName.c_str(), user.c_str()));
    if (archiveFolder.empty())
        return -1;
    std::vector<std::string> pathLines = RecordPathLines(TakeOwnedString(NewRecordFilePath(archiveFolder.c_str())));
    InstallManifest manifest;
    const bool hasManifest = ReadManifest(archiveFolder, manifest);
    if (!hasManifest && IsExistingPath(ManifestPathOf(archiveFolder)))
        return RefuseUnreadableManifest(archiveFolder);
    // The manifest, not an editable record line, says where the
    // installation placed its files.
    if (hasManifest && pathLines.empty())
        pathLines.push_back(manifest.target);
    else if (hasManifest)
        pathLines.front() = manifest.target;
    RemovalSurroundings surroundings = SteamSurroundingsOf(game, installedName);
    surroundings.pathsOfOthers = PathsOfOtherInstallations(user, installedName);
    surroundings.targetIsMarked = !pathLines.empty() && IsMarkedFor(pathLines.front(), installedName);
    // With a manifest every file it names goes, maps or not.
    RemovalPlan plan = PlanRemoval(pathLines, isMapInstall && !hasManifest, surroundings);
    if (hasManifest)
        plan = ProvenByManifest(plan, manifest);
    RemovalProgress progress(plan, observer);
    if (!progress.Start()) {
        SetStatusDetail(COR_CANCELLED);
        return COR_CANCELLED;
    }
    RunRemoval(plan, installedName, progress.Counter());
    for (const KeptPath& kept : plan.kept)
        LogInstallNote("kept: " + kept.why + ": \"" + kept.path + "\"");
    if (!plan.targetAccepted)
        return Incomplete(plan.kept.empty() ? std::string("its records name no folder")
                                            : plan.kept.front().path + " (" + plan.kept.front().why + ")");
    const std::string leftOver = FirstLeftOver(plan, installedName);
    if (!leftOver.empty()) {
        LogInstallNote("Not removed, in use or protected: \"" + leftOver + "\"");
        return Incomplete(leftOver);
    }
    // The records are the library's own: removed in-process, not by a start
    // of cmd of their own.
    const bool removed = RemoveOwnTree(archiveFolder);
    UpdateTargetIndex(user, installedName);
    if (removed)
        TellWhatOthersKeep(plan);
    return removed ? 0 : Incomplete(archiveFolder);
}
