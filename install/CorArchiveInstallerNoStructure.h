#pragma once

#include "CorArchiveInstallerBase.h"

// For loose packs, whose folders mean nothing to the game: each entry goes
// where its file type belongs (PlacementRules), the rest to the target.
class CorArchiveInstallerNoStructure : public CorArchiveInstallerBase {
public:
    // Forgets the destination folders of the last run (process-wide).
    static void ResetPlacementCache();

protected:
    PlacementPlan PlanPlacements() const override;

private:
    // The rule's folder below the target, worked out once per run.
    std::string DestinationForRule(int rule) const;
};
