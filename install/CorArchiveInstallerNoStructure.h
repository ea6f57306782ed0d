#pragma once

#include "CorArchiveInstallerBase.h"

// For loose packs, whose folders mean nothing to the game: each file goes
// where its type belongs (PlacementRules). Maps go flat into "maps", node
// graphs into "maps\graphs"; another file of a rule keeps its path from the
// folder of its rule's name it lies in (pack\materials\x\a.vmt goes to
// materials\x), or goes flat into that folder. A file of no rule keeps its
// path from the content folder it lies in, or else below the pack's root
// (the folder holding the first map's maps folder), so that a folder of no
// rule arrives with its files as they lie.
class CorArchiveInstallerNoStructure : public CorArchiveInstallerBase {
public:
    // Forgets the destination folders of the last run (process-wide).
    static void ResetPlacementCache();

protected:
    PlacementPlan PlanPlacements() const override;

private:
    // The rule's folder below the target, worked out once per run.
    std::string DestinationForRule(int rule) const;
    // Where the file at path goes, by its rule (or kNoPlacementRule).
    std::string FolderFor(const std::string& path, int rule, const std::string& packRoot) const;
};
