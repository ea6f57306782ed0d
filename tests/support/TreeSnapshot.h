#pragma once

#include <map>
#include <string>
#include <vector>

// What a folder tree holds: every file and folder below the root, by path,
// with its size and last-write time (folders by name only). Taken before
// and after an operation, it shows everything the operation added, changed
// or removed.
typedef std::map<std::string, std::string> TreeSnapshot;

// With topLevelOnly, what lies directly in root (for places as wide as a
// drive's root folder).
TreeSnapshot TakeTreeSnapshot(const std::string& root, bool topLevelOnly = false);

// Everything this test program owns (its run folder, with TEMP, appdata
// and the scratch folders), and what lies directly in the current folder and
// at the top of the current drive, where a path that lost its folder would land.
TreeSnapshot TakeDriveSnapshot();

// Paths added, changed or removed between two snapshots, each marked
// "+ ", "* " or "- ".
std::vector<std::string> TreeChanges(const TreeSnapshot& before, const TreeSnapshot& after);

// The changes that lie outside every one of the given folders (compared
// without regard to letter case).
std::vector<std::string> ChangesOutside(const std::vector<std::string>& changes,
                                        const std::vector<std::string>& allowedFolders);
