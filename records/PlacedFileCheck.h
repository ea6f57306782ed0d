#pragma once

#include <string>
#include <vector>

#include "WorkProgress.h"

// Whether what an installation placed is still there as it was placed.
struct PlacedFileCheck {
    int checked = 0;                  // the files (or recorded paths) looked at
    std::vector<std::string> missing; // gone
    std::vector<std::string> changed; // there with other bytes (size or CRC-32)
    bool stopped = false;             // the observer asked to stop before all were checked
};

// Checks every file that the installation's manifest names. An installation
// made before manifests were kept gets its recorded paths (its folder and
// its maps) checked for being there, as nothing recorded their sizes. False
// when the user has no records of the installation. The observer hears
// WorkPhase::kVerifying: 0 of the files, then each file checked; asked to
// stop, the check ends there with stopped set.
bool CheckPlacedFiles(const std::string& installed, const std::string& user, PlacedFileCheck& check,
                      const WorkObserver& observer = WorkObserver());
