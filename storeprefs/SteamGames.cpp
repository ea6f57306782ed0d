/*
 * Holds the table of known games and answers from it. Lookups hand out pointers into the static
 * table, so callers must not free them and may keep them while the process runs. SearchPathLines
 * turns the content list of one entry into text.
 */
#include "SteamGames.h"

#include <cstring>

#include "SteamAppIds.h"

namespace {

// The order within mounted content is the order of the search-path lines: "hl2ep2" gives ep2, then
// episodic, then hl2.
const SteamGame kGames[] = {
    {"hl2", kAppHalfLife2, "hl2", {"hl2"}},
    {"hl2ep1", kAppEpisodeOne, "episodic", {"episodic", "hl2"}},
    {"hl2ep2", kAppEpisodeTwo, "ep2", {"ep2", "episodic", "hl2"}},
    {"lostcoast", kAppLostCoast, "lostcoast", {"lostcoast", "hl2"}},
    {"portal", kAppPortal, "portal", {"portal", "hl2"}},
    {"portal2", kAppPortal2, "portal2", {"portal2"}},
    {"swarm", kAppAlienSwarm, "swarm", {"swarm", "swarmbase"}},
    {"hl", kAppHalfLife, "valve", {}},
    {"of", kAppOpposingForce, "gearbox", {}},
    {"bs", kAppBlueShift, "bshift", {}},
};

} // namespace

std::vector<const SteamGame*> KnownSteamGames()
{
    std::vector<const SteamGame*> games;
    for (const SteamGame& game : kGames)
        games.push_back(&game);
    return games;
}

const SteamGame* FindSteamGame(const char* name)
{
    if (!name)
        return nullptr;
    for (const SteamGame& game : kGames)
        if (std::strcmp(game.name, name) == 0)
            return &game;
    return nullptr;
}

std::string SearchPathLines(const SteamGame& game)
{
    std::string lines;
    for (const char* content : game.mountedContent) {
        // The break goes in front of each line but the first, which leaves none at the end.
        if (!lines.empty())
            lines += '\n';
        lines += "Game |all_source_engine_paths|";
        lines += content;
    }
    return lines;
}
