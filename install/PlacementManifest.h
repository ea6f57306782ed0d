#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "FolderTree.h"
#include "InstallManifest.h"
#include "MovePlan.h"

// The manifest of an install as its placement goes: sources[i] is the file
// of placements[i] in the extract folder.

// What the archive's listing told of a file's bytes; known false when it
// told nothing.
struct ListedBytes {
    bool known;
    uint32_t crc;
    unsigned long long size;
};

// What an install starts from: the manifest an earlier install of the same
// archive left, while the target folder is still its own or that install
// did not finish (what it made is then this installation's too); otherwise
// a new one with newId. Its state and target are those of the earlier.
InstallManifest ManifestToContinue(const std::string& archiveFolder, const std::string& targetFolder,
                                   const std::string& newId);
// Before placing: every planned file with the size and write time of its
// extracted file and its CRC-32, from listed[i] when the listing told it
// for that size, else read in extractFolder; every folder of foldersMade
// that is missing (with those leading to it), parents first, added to
// ManifestToContinue (a reinstall keeps the id, folders and files that are
// still the installation's own).
InstallManifest ManifestBeforePlacing(const std::string& archiveFolder, const std::string& targetFolder,
                                      const std::string& newId, const std::vector<FilePlacement>& placements,
                                      const std::string& extractFolder, const std::vector<FolderItem>& sources,
                                      const std::vector<ListedBytes>& listed,
                                      const std::vector<std::string>& foldersMade);
// After placing: without the files that did not arrive and the folders that
// were not made.
InstallManifest ManifestAfterPlacing(InstallManifest manifest, const std::vector<FilePlacement>& placements,
                                     const std::vector<bool>& arrived);
// Writes the owner file into the target folder when this installation made it.
void ClaimTargetFolder(const InstallManifest& manifest);
