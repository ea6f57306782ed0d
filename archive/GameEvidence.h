#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MapFile.h"

// The game an archive is for, told by what it holds when its name does not
// tell it: its maps (their names, engine and entities), a gameinfo.txt's
// SteamAppId and a liblist.gam's game dll. Pure logic on what was read, so
// that it runs on any facts, also ones that never came from a file.

// One map of the archive: its entry path, and what its bytes told (headerRead
// false when they could not be read: only its name counts then).
struct MapFacts {
    std::string path;
    bool headerRead = false;
    MapHeader header;
    MapEntities entities;
};

// A file a mod describes itself with, and what it says.
struct ModFileFacts {
    std::string path;
    int steamAppId = 0;  // gameinfo.txt; 0 when none
    std::string gameDll; // liblist.gam; "" when none
};

struct ContentFacts {
    std::vector<MapFacts> maps;
    std::vector<ModFileFacts> modFiles;
};

// A game the content points at, by Steam application id, with what points
// at it in words ("maps\de_x.bsp: name begins with de_").
struct GameCandidate {
    int appId = 0;
    std::vector<std::string> evidence;
};

// The games the content points at, best first. Each map and each mod file
// names the games its strongest evidence points at; the games all of them
// agree on are the candidates, and when they agree on none, every game any
// of them names is. Empty when nothing tells a game.
std::vector<GameCandidate> CandidateGames(const ContentFacts& facts);

// The candidates of an installed game, in their order.
std::vector<GameCandidate> InstalledCandidates(const std::vector<GameCandidate>& candidates,
                                               const std::function<bool(int appId)>& isInstalled);

// The short name of the game of that id ("css"), or "app <id>" for a game
// the library has no row for.
std::string CandidateName(int appId);
// "css (maps\de_x.bsp: name begins with de_; ...), tf2 (...)"; "none" for none.
std::string DescribeCandidates(const std::vector<GameCandidate>& candidates);
