#pragma once

#include "CorArchiveInstallerBase.h"

// For loose packs, whose folders mean nothing to the game: each entry goes
// where its file type belongs (PlacementRules), the rest to the target.
class CorArchiveInstallerNoStructure : public CorArchiveInstallerBase {
public:
    // @return 0, or the failed extraction's status.
    int PlaceFiles() override;

    // Forgets the destination folders of the last run (process-wide).
    static void ResetPlacementCache();

private:
    // The rule's folder below the target, made on its first use in a run.
    std::string DestinationForRule(int rule) const;
};
