#include "SteamGames.h"

#include <cstring>

namespace {

const SteamGame kGames[] = {
    {"hl2", 220, "hl2", {"hl2"}},
    {"hl2ep1", 380, "episodic", {"episodic", "hl2"}},
    {"hl2ep2", 420, "ep2", {"ep2", "episodic", "hl2"}},
    {"lostcoast", 340, "lostcoast", {"lostcoast", "hl2"}},
    {"portal", 400, "portal", {"portal", "hl2"}},
    {"portal2", 620, "portal2", {"portal2"}},
    {"swarm", 630, "swarm", {"swarm", "swarmbase"}},
    {"hl", 70, "valve", {}},
    {"of", 50, "gearbox", {}},
    {"bs", 130, "bshift", {}},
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
        if (!lines.empty())
            lines += '\n';
        lines += "Game |all_source_engine_paths|";
        lines += content;
    }
    return lines;
}
