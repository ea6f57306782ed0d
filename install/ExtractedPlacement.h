#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MovePlan.h"

// Places files out of an archive's extract folder in-process: the folders
// of mustExist and those the moves need, then the moves of PlanMoves, each
// with one line in the install log. A folder that cannot be renamed into
// place (another volume, another install made its destination meanwhile)
// is copied; a file is copied and deleted across volumes.
class ExtractedPlacement {
public:
    // Reads the extract folder and plans the moves; nothing is run yet.
    ExtractedPlacement(const std::string& extractFolder, const std::vector<FilePlacement>& placements,
                       const std::vector<std::string>& mustExist);

    // For each placement its extracted file, with its size and last-write
    // time (a default item when the extraction did not bring it).
    const std::vector<FolderItem>& Sources() const { return mPlan.sources; }
    // The placements as they are placed: each file named as extracted, in
    // the letter case of its entry.
    std::vector<FilePlacement> Placed() const;

    // Runs the plan. The folders of madeAfter are made after the moves,
    // unless they exist: made before, they would keep a folder of the
    // archive from moving there whole. keepPlacing is asked before every
    // move and once at the end, with the number of placements that have
    // arrived so far; when it says no, nothing more is moved and the
    // outcomes tell what arrived until then.
    // @return the outcome of each placement: e7Z_OK when its file arrived,
    //         e7Z_REFUSED for a file that goes only inside a folder, when
    //         its folder could not be moved whole, e7Z_COPY_FAILED when it
    //         did not arrive.
    std::vector<int> Run(const std::vector<std::string>& madeAfter,
                         const std::function<bool(size_t arrived)>& keepPlacing) const;

private:
    std::string mExtractFolder;
    const std::vector<FilePlacement>& mPlacements;
    MovePlan mPlan;
};
