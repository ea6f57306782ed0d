// Removing an installation: what its manifest proves it placed, then its records.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CorStorePrefs.h"
#include "FolderTree.h"
#include "GameRootFolder.h"
#include "InstallManifest.h"
#include "InstallRecords.h"
#include "LineList.h"
#include "MapRecords.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PathText.h"
#include "RemovalCommands.h"
#include "RemovalPlan.h"
#include "RemovablePath.h"
#include "corworks.h"

namespace {

// The path line of every record of a record file, the target folder first;
// none when the file cannot be read.
std::vector<std::string> RecordPathLines(const std::string& recordFile)
{
    std::string text;
    std::vector<std::string> paths;
    if (!ReadTextFile(recordFile.c_str(), text))
        return paths;
    std::vector<std::string> lines = LinesOfText(text);
    for (size_t line = kRecordPathLine; line < lines.size(); line += kRecordLineCount)
        paths.push_back(std::move(lines[line]));
    return paths;
}

// Every path that the records of every other installation, of any user, name.
std::vector<std::string> PathsOfOtherInstallations(const std::string& archiveFolder)
{
    const std::string root = InstallDataRootFolder();
    std::vector<std::string> paths;
    for (const FolderItem& user : ListFolder(root)) {
        if (!user.isFolder || user.isLink)
            continue;
        const std::string userFolder = JoinPath(root.c_str(), user.name.c_str());
        for (const FolderItem& installation : ListFolder(userFolder)) {
            const std::string folder = JoinPath(userFolder.c_str(), installation.name.c_str());
            if (!installation.isFolder || IsSamePath(folder, archiveFolder))
                continue;
            for (std::string& path : RecordPathLines(TakeOwnedString(NewRecordFilePath(folder.c_str()))))
                paths.push_back(std::move(path));
        }
    }
    return paths;
}

RemovalSurroundings SurroundingsOf(const std::string& game, const std::string& archiveFolder)
{
    RemovalSurroundings surroundings;
    // The maps folder lies in the content folder, which lies in the root folder.
    const std::string contentFolder = FolderPartOf(TakeOwnedString(GetMapsPathForGame(game.c_str())).c_str());
    surroundings.sourceModsFolder = TakeOwnedString(CorStorePrefs::GetSourceModsFolder());
    surroundings.gameRootFolder = FolderPartOf(contentFolder.c_str());
    surroundings.contentFolders = KnownContentFoldersIn(surroundings.gameRootFolder);
    surroundings.contentFolders.push_back(contentFolder);
    surroundings.pathsOfOthers = PathsOfOtherInstallations(archiveFolder);
    return surroundings;
}

// What of the plan the manifest proves the installation placed: a target
// folder whole only while it holds the installation's owner file; else the
// files inside it that still are as they were placed, and the folders the
// installation made once they are empty. A recorded path the manifest does
// not hold stays.
RemovalPlan ProvenByManifest(const RemovalPlan& plan, const InstallManifest& manifest)
{
    const auto asPlaced = [](const ManifestFile& file) { return IsFileAsListed(file.path, file.size, file.writeTime); };
    RemovalPlan proven;
    for (const std::string& folder : plan.folders) {
        if (IsOwnedFolder(folder, manifest.id)) {
            proven.folders.push_back(folder);
            continue;
        }
        for (const ManifestFile& file : manifest.files)
            if (IsInsideFolder(file.path, folder) && asPlaced(file))
                proven.files.push_back(file.path);
        for (auto created = manifest.createdFolders.rbegin(); created != manifest.createdFolders.rend(); ++created)
            if (IsSamePath(*created, folder) || IsInsideFolder(*created, folder))
                proven.emptyFolders.push_back(*created);
    }
    std::unordered_map<std::string, const ManifestFile*> placed;
    for (const ManifestFile& file : manifest.files)
        placed.emplace(ComparablePath(file.path), &file);
    for (const std::string& path : plan.files) {
        const auto file = placed.find(ComparablePath(path));
        if (file != placed.end() && asPlaced(*file->second))
            proven.files.push_back(path);
    }
    return proven;
}

} // namespace

// The records go only once the files they name are gone: an installation
// whose files stay behind stays listed, so that it can be uninstalled again.
int UninstallArchive(const char* installedName, const char* user)
{
    if (!installedName || !FitsPathLength({installedName, user}))
        return -1;
    char* gameName = nullptr;
    const int modType = GetArchiveTypeFromInstalledName(installedName, &gameName, nullptr, user);
    const std::string game = TakeOwnedString(gameName);
    if (modType == eMOD_TYPE_NONE)
        return -2;

    const std::string archiveFolder = TakeOwnedString(NewArchiveFolderPath(installedName, user));
    const bool isMapInstall = modType == eMOD_TYPE_MAP || modType == eMOD_TYPE_MAP_PACK;
    std::vector<std::string> pathLines = RecordPathLines(TakeOwnedString(NewRecordFilePath(archiveFolder.c_str())));
    // The manifest, not an editable record line, says where the
    // installation placed its files.
    InstallManifest manifest;
    const bool hasManifest = ReadManifest(archiveFolder, manifest);
    if (hasManifest && pathLines.empty())
        pathLines.push_back(manifest.target);
    else if (hasManifest)
        pathLines.front() = manifest.target;
    RemovalPlan plan = PlanRemoval(pathLines, isMapInstall, SurroundingsOf(game, archiveFolder));
    if (hasManifest)
        plan = ProvenByManifest(plan, manifest);
    for (const std::string& folder : plan.folders)
        RemoveFolderTree(folder);
    DeleteFiles(plan.files);
    for (const std::string& folder : plan.emptyFolders)
        RemoveEmptyFolder(folder);
    if (!AreAllGone(plan.folders) || !AreAllGone(plan.files))
        return COR_UNINSTALL_INCOMPLETE;
    // The records are the library's own: removed in-process, not by a start
    // of cmd of their own.
    return RemoveOwnTree(archiveFolder) ? 0 : COR_UNINSTALL_INCOMPLETE;
}
