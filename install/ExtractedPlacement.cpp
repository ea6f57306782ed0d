#include "ExtractedPlacement.h"

#include <windows.h>

#include "AsciiCase.h"
#include "Cor7zArchive.h"
#include "FolderTree.h"
#include "InstallLog.h"
#include "PathText.h"

namespace {

PathKind ProbePath(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::kFolder : PathKind::kFile;
}

// Copies the tree of folder source into target, made when missing: what a
// rename cannot do across volumes. The plan moves no folder that holds a
// link, so every item is a file or a folder.
void CopyTreeInto(const std::string& source, const std::string& target)
{
    MakeOwnFolders(target);
    for (const FolderItem& item : ListFolder(source)) {
        const std::string from = JoinPath(source.c_str(), item.name.c_str());
        const std::string to = JoinPath(target.c_str(), item.name.c_str());
        if (item.isFolder)
            CopyTreeInto(from, to);
        else
            CopyFileA(from.c_str(), to.c_str(), FALSE);
    }
}

// Moves a folder whole. Without MOVEFILE_REPLACE_EXISTING the rename fails
// when another install made the destination meanwhile, instead of taking
// the folder inside it; that one, and one on another volume, gets a copy
// of the tree, when every folder of it can stand there.
int MoveFolder(const std::string& source, const std::string& destination)
{
    if (MoveFileExA(source.c_str(), destination.c_str(), 0)) {
        LogInstallNote("Moved folder \"" + source + "\" to \"" + destination + "\"");
        return e7Z_OK;
    }
    const DWORD error = GetLastError();
    if (CanBeFolder(destination) && CanTakeFoldersOf(destination, source)) {
        CopyTreeInto(source, destination);
        if (HoldsCopyOf(destination, source)) {
            LogInstallNote("Copied folder \"" + source + "\" to \"" + destination + "\" (not moved: error " +
                           std::to_string(error) + ")");
            return e7Z_OK;
        }
    }
    LogInstallNote("Not placed: folder \"" + source + "\" to \"" + destination + "\": error " + std::to_string(error));
    return e7Z_COPY_FAILED;
}

// Moves one file over whatever file has its destination's name; across
// volumes MoveFileEx copies it and deletes the source.
int MoveOneFile(const std::string& source, const std::string& destination, unsigned long long size)
{
    const bool moved =
        MoveFileExA(source.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0;
    const DWORD error = moved ? 0 : GetLastError();
    if (moved && IsFileOfSize(destination, size)) {
        LogInstallNote("Moved \"" + source + "\" to \"" + destination + "\"");
        return e7Z_OK;
    }
    LogInstallNote("Not placed: \"" + source + "\" to \"" + destination + "\": error " + std::to_string(error));
    return e7Z_COPY_FAILED;
}

// A folder keeps the letter case it was extracted with, as its files do.
std::string FolderDestination(const std::string& source, const std::string& destination)
{
    const std::string name = FileNameOf(source.c_str());
    if (!EqualsIgnoringCase(name, FileNameOf(destination.c_str())))
        return destination;
    return JoinPath(FolderPartOf(destination.c_str()).c_str(), name.c_str());
}

int RunMove(const std::string& extractFolder, const PlannedMove& move)
{
    const std::string source = JoinPath(extractFolder.c_str(), move.source.c_str());
    if (move.isFolder)
        return MoveFolder(source, FolderDestination(source, move.destination));
    return MoveOneFile(source, move.destination, move.size);
}

void MakeFolders(const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        if (!MakeOwnFolders(folder))
            LogInstallNote("Not made: folder \"" + folder + "\": error " + std::to_string(GetLastError()));
}

} // namespace

ExtractedPlacement::ExtractedPlacement(const std::string& extractFolder, const std::vector<FilePlacement>& placements,
                                       const std::vector<std::string>& mustExist)
    : mExtractFolder(extractFolder), mPlacements(placements),
      mPlan(PlanMoves(ListTree(extractFolder), placements, mustExist, ProbePath))
{
}

std::vector<FilePlacement> ExtractedPlacement::Placed() const
{
    std::vector<FilePlacement> placed = mPlacements;
    for (size_t i = 0; i < placed.size(); ++i)
        placed[i].destination = mPlan.destinations[i];
    return placed;
}

std::vector<int> ExtractedPlacement::Run(const std::vector<std::string>& madeAfter,
                                         const std::function<bool(size_t arrived)>& keepPlacing) const
{
    std::vector<int> results;
    for (const FilePlacement& placement : mPlacements)
        results.push_back(placement.onlyInsideAFolder ? e7Z_REFUSED : e7Z_COPY_FAILED);
    MakeFolders(mPlan.foldersToMake);
    size_t arrived = 0;
    for (const PlannedMove& move : mPlan.moves) {
        if (!keepPlacing(arrived))
            return results;
        const int result = RunMove(mExtractFolder, move);
        for (const size_t placement : move.placements)
            results[placement] = result;
        if (result == e7Z_OK)
            arrived += move.placements.size();
    }
    // Made before the moves, they would keep a folder of the archive from
    // moving there whole.
    MakeFolders(madeAfter);
    keepPlacing(arrived);
    return results;
}
