#pragma once

#include <string>
#include <vector>

// What uninstalling an installation may remove, worked out from its records
// alone, without touching the disk. Record files can be edited by hand or
// left over from other layouts, so every recorded path must prove that the
// installation owns it.

// Where the installation's game and its neighbours live.
struct RemovalSurroundings {
    std::string sourceModsFolder;
    std::string gameRootFolder;              // the folder holding the game's content folder
    std::vector<std::string> contentFolders; // of every game the library knows (hl2, valve, bshift, ...)
    std::vector<std::string> pathsOfOthers;  // every path line of every other installation's records
};

struct RemovalPlan {
    std::vector<std::string> folders; // removed whole
    std::vector<std::string> files;
    std::vector<std::string> emptyFolders; // removed when nothing is left in them, the deepest first
};

// pathLines are the path lines of the records, the target folder first.
// An installation that placed its files into a target folder (mods, bundles)
// loses that folder, and with it everything inside: nothing more is removed
// separately. The folder is removed only when it lies directly inside the
// sourcemods folder or the game's root folder, is no game's content folder
// and no other installation names it.
// A map installation loses its recorded .bsp files and their companions,
// never a folder: each inside its target folder, or inside the game's root
// folder when the records name no target, and none that another installation
// records too.
RemovalPlan PlanRemoval(const std::vector<std::string>& pathLines, bool isMapInstall,
                        const RemovalSurroundings& surroundings);

// folder\subfolder\stem.extension, as a new char array; null when any
// argument is null. Names the files that a map brings along: its node graph
// (graphs, "ain") and its sound caches (soundcache, "cache" and "manifest").
char* MakeMapCompanionPath(const char* folder, const char* subfolder, const char* stem, const char* extension);
