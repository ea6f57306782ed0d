#pragma once

#include "Cor7zArchive.h"
#include "CorArchiveInstallerBase.h"

// Places an archive laid out as a game content folder (a mod, a GoldSrc mod
// or a proper bundle): what lies in its content root (the folder that holds
// "maps") goes into the target folder at its path below the root; every map
// file goes into "Maps", every node graph into "Maps\Graphs", and the other
// files of the maps folder into "Maps" as they lie there. Each file is
// placed once. A bundle's placed maps are recorded.
class CorArchiveInstallerWithStructure : public CorArchiveInstallerBase {
public:
    // Appends every file entry ending in ".bsp" or ".ain" (any letter case).
    // @return 0; -1 without archive.
    static int CollectMapFileEntries(const Cor7zArchive* archive, Cor7zEntryList& out);
    // Appends the entries directly under the content root found from first
    // (the folder before its last "maps" component, the top level when there
    // is none), leaving out the maps folder itself and the map files, which
    // are placed on their own.
    // @return 0; -1 without archive or first (nothing appended).
    static int CollectRootEntries(const Cor7zArchive* archive, Cor7zEntryList& out, const Cor7zArchiveEntry* first);

protected:
    PlacementPlan PlanPlacements() const override;
};
