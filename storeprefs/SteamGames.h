#pragma once

#include <string>
#include <vector>

// The games the library knows, by their short folder name.
struct SteamGame {
    const char* name;
    int appId;
    const char* contentFolder; // the folder inside the game folder holding maps\ and pak0.pak
    std::vector<const char*> mountedContent; // content folders a mod of it mounts; empty for GoldSrc
};

// Every game the library knows, in a fixed order.
std::vector<const SteamGame*> KnownSteamGames();

// The game of that short name (compared exactly), or null.
const SteamGame* FindSteamGame(const char* name);

// The SteamPipe search-path lines for a mod of the game, one per line without
// a final line break; "" when it mounts nothing.
std::string SearchPathLines(const SteamGame& game);
