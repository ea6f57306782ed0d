#pragma once

#include "CorArchiveInstallerBase.h"

// Places an archive whose folders carry no recognised structure by file
// type: the placement rules send maps to "maps", materials to "materials"
// and so on below the target folder; every other entry goes to the target
// folder itself. Placed maps are recorded.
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
