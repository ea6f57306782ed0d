#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FolderTree.h"

// Which moves take an extracted archive's files to their places. A folder
// whose every file goes to the same path below one new folder is moved
// whole, a rename within one volume; every other file is moved on its own.
// Under Wine a move costs a few milliseconds per file however it is started,
// while a folder's rename costs one move: a pack laid out as the game's
// content folders is placed in a handful of moves whatever its file count.

// One file of the archive and the full path it is placed at.
struct FilePlacement {
    std::string entryPath;   // as listed: ASCII lower case, below the extract folder
    std::string destination; // the placed file's path, its name in any letter case (see MovePlan::destinations)
    // A name that no command line may carry (cmd would expand it) is
    // placed only inside a folder moved whole, where a name is only a name.
    bool onlyInsideAFolder = false;
};

struct PlannedMove {
    std::string source;             // below the extract folder, as on disk
    std::string destination;        // the folder or file it becomes
    bool isFolder = false;
    unsigned long long size = 0;    // of a file
    std::vector<size_t> placements; // the placements it carries
};

struct MovePlan {
    std::vector<std::string> foldersToMake; // before any move; each also makes the folders leading to it
    std::vector<PlannedMove> moves;         // the folders first, then the files in placement order
    std::vector<size_t> missing;            // placements whose file is not in the extract folder
    // For each placement its extracted file as listed (a default item for a missing one).
    std::vector<FolderItem> sources;
    // For each placement the path it is placed at: its destination with its
    // file named as extracted, in the letter case of the archive's entry.
    std::vector<std::string> destinations;
};

enum class PathKind { kMissing, kFile, kFolder };
using PathProbe = std::function<PathKind(const std::string& path)>;

// The moves for placements out of the extracted tree (ListTree of the
// extract folder). A folder below the extract folder moves whole only when
// it holds nothing but planned files, no link, and its destination is
// missing and takes no other placement; its parent is made first. A file whose destination is a folder
// is not moved. The folders of mustExist are made unless a move makes them.
MovePlan PlanMoves(const std::vector<FolderItem>& extractedTree, const std::vector<FilePlacement>& placements,
                   const std::vector<std::string>& mustExist, const PathProbe& probe);
