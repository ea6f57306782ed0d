#pragma once

#include <string>

// Where a game reads user content, one class per kind of the game table's
// ContentPlacement: placing, removing, verifying and starting an
// installation of an archive that is no mod of its own ask the kind of its
// game. A mod (its own gameinfo.txt or liblist.gam) is a mod folder for
// every game.
class PlacementKind {
public:
    virtual ~PlacementKind() = default;

    // The folder an archive that is no mod goes into under installedName;
    // "" when Steam has no content folder for the game.
    virtual std::string TargetFolder(const std::string& game, const std::string& installedName) const = 0;
    // The folder the kind's installation folders lie directly in, which
    // removal accepts besides the sourcemods folder and the game's root
    // folder; "" for none of its own.
    virtual std::string FolderOfInstallations(const std::string& game) const;
    // The folder that every installation of the game shares, so that each
    // owns only the files its manifest names; "" when each has its own.
    virtual std::string SharedFolder(const std::string& game) const;
    // A bundle gets the files that make a folder a game of its own
    // (gameinfo.txt, chapters, liblist.gam).
    virtual bool MakesModFiles() const = 0;
    // The game reads the installation as part of itself: it is started with
    // a map, never as a game of its own with -game.
    virtual bool StartsWithMap() const = 0;
};

// The kind of the game of that short name; a mod folder for a game the
// library does not know.
const PlacementKind& PlacementKindOf(const std::string& game);

// The game's content folder (...\Half-Life\cstrike), from its maps folder;
// "" without one.
std::string ContentFolderOfGame(const std::string& game);
