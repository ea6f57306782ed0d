#pragma once

#include <string>
#include <vector>

// Whether what an installation placed is still there as it was placed.
struct PlacedFileCheck {
    int checked = 0;                  // the files (or recorded paths) looked at
    std::vector<std::string> missing; // gone
    std::vector<std::string> changed; // there with other bytes (size or CRC-32)
};

// Checks every file that the installation's manifest names. An installation
// made before manifests were kept gets its recorded paths (its folder and
// its maps) checked for being there, as nothing recorded their sizes. False
// when the user has no records of the installation.
bool CheckPlacedFiles(const std::string& installed, const std::string& user, PlacedFileCheck& check);
