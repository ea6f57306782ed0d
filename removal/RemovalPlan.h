#pragma once

#include <string>
#include <vector>

// What uninstalling an installation may remove, worked out from its records
// alone, without touching the disk. Record files can be edited by hand or
// left over from other layouts, so every recorded path must prove that the
// installation owns it.

// Where the installation's game and its neighbours live.
struct RemovalSurroundings {
    std::string installedName; // every version of the library names the target folder so
    std::string sourceModsFolder;
    std::string gameRootFolder;              // the folder holding the game's content folder
    // The folder of the game's kind that installation folders lie directly
    // in (its content folder's custom or addons), "" for none.
    std::string installationsFolder;
    // The folder every installation of the game shares (<content>_addon),
    // "" for none: it is a target of its own name.
    std::string sharedFolder;
    std::vector<std::string> contentFolders; // of every game the library knows (hl2, valve, bshift, ...)
    std::vector<std::string> appFolders;     // of every app Steam lists, in every library
    std::vector<std::string> pathsOfOthers;  // every path line of every other installation's records
    // The target folder carries the mark of an installation of this name:
    // an owner file that names it, or the one layout a single-map install
    // makes, maps\<installed name>.bsp inside it.
    bool targetIsMarked = false;
};

// A recorded path that uninstalling leaves where it is, and why.
struct KeptPath {
    std::string path;
    std::string why;
    bool namedByOthers = false; // another installation names it too
};

struct RemovalPlan {
    std::vector<std::string> folders; // removed whole
    std::vector<std::string> files;
    std::vector<std::string> emptyFolders; // removed when nothing is left in them, the deepest first
    // Targets shared with other installations: never removed whole; only
    // the files the installation's manifest names go out of them.
    std::vector<std::string> sharedFolders;
    std::vector<KeptPath> kept;
    // The target proved to be the installation's: removed, or kept only
    // because another installation names it too. Without that, nothing
    // shows that the records describe what is on disk, and they stay.
    bool targetAccepted = false;
};

// "" when target may be the folder of the installation, else why not. Every
// version of the library installs into a folder named exactly after the
// installed name directly inside the sourcemods folder or the game's root
// folder, or into the folder the game's kind places installations in, or
// the folder all installations of the game share; never into a game's
// content folder, an app's own folder or one
// holding it, and never by a name that stands for another (a short 8.3
// name, "..", a trailing dot). Installing asks the same question, so that
// nothing is installed where uninstalling would leave it.
std::string WhyTargetIsNotRemovable(const std::string& target, const RemovalSurroundings& surroundings);

// pathLines are the path lines of the records, the target folder first.
// An installation that placed its files into a target folder (mods, bundles)
// loses that folder, and with it everything inside: nothing more is removed
// separately. Besides WhyTargetIsNotRemovable, the folder must be named by
// no other installation, and one directly inside an app's folder must be
// named after an archive (as every archive's folder is) or be marked: no
// game names its content so, while a content folder of an app the library
// does not know (Half-Life\cstrike, Half-Life 2\platform) can carry any
// other name.
// A map installation loses its recorded .bsp files and their companions,
// never a folder: each inside its accepted target folder, none that another
// installation records too.
// An installation in the shared folder loses only its recorded maps with
// their companions (or, with a manifest, the files the manifest names).
// Every other recorded path is kept and named, with the reason.
RemovalPlan PlanRemoval(const std::vector<std::string>& pathLines, bool isMapInstall,
                        const RemovalSurroundings& surroundings);

// The folders of a shared folder that files lie in, and the shared folder
// itself, deepest first: another installation may have made them, so each
// goes once removing the files leaves it empty, whichever installation
// goes last.
void AddFoldersLeftEmpty(const std::vector<std::string>& files, const std::string& sharedFolder,
                         std::vector<std::string>& emptyFolders);

// folder\subfolder\stem.extension, as a new char array; null when any
// argument is null. Names the files that a map brings along: its node graph
// (graphs, "ain") and its sound caches (soundcache, "cache" and "manifest").
char* MakeMapCompanionPath(const char* folder, const char* subfolder, const char* stem, const char* extension);
