#pragma once

#include <string>
#include <vector>

// Installations that share one folder (a GoldSrc multiplayer game's
// <content>_addon) each own only the files their manifests name; no
// install replaces a file that another installation or the game placed
// there, as a package manager never overwrites another package's file.

struct TakenFile {
    std::string path;
    std::string owner; // the installed name of the installation that placed it, or "the game"
};

// The first path of paths that lies on disk without being one that the
// installation of ownArchiveFolder placed, with its owner: the installation,
// of any user, whose manifest names it, else the game; false when every
// path is free or the installation's own.
bool FindFileTakenByOthers(const std::vector<std::string>& paths, const std::string& ownArchiveFolder,
                           TakenFile& taken);

// A file for people that no game reads (a read-me, licence, change notes,
// credits, a web link or page), which nearly every pack brings under the
// same few names: in the shared folder each installation's lie in a folder
// of their own.
bool IsDocumentName(const std::string& fileName);
