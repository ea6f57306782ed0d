/*
 * Keeps the table of supported games and answers lookups in it. The rows are built once, on the
 * first call of KnownSteamGames, and the lookups scan them in order by short name or application
 * id. The pointers they return lead into that table, which does not change after it is built.
 * Titles sit in a second table, tied to the rows by short name.
 */
#include "GameTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The rows hl and bs share the first set, and of uses the second. In the other rows both pointers
// are null.
const LiblistValues kHalfLifeLiblist = {"1101", "..\\valve\\dlls\\hl.dll"};
const LiblistValues kOpposingForceLiblist = {"1111", "..\\gearbox\\dlls\\opfor.dll"};

// A mod of a GoldSrc multiplayer game is a game folder of its own, which
// -game names by its folder name.
const unsigned kMultiplayerGoldSrc = kKeepsGoldSrcMods | kLaunchesModByFolderName;

// The engine comes from the row: Steam's ids say nothing about it.
std::vector<SteamGame> MakeGames()
{
    // Values are matched to the fields of SteamGame by position, and those left off the end take
    // their defaults. A row that sets placement must therefore write out traits and liblist too,
    // as css does with 0 and {}. Prefix order is independent of row order: hl2 comes first here,
    // yet its "hl2-" has order 3, after "hl2-ep1-" and "hl2-ep2-". Content folders are not unique:
    // css and cs both use cstrike, so that name alone does not tell the game.
    return {
        {"hl2", 220, eENGINE_SOURCE, "hl2", "Half-Life 2", {{"hl2-", 3}}, {"hl2"}, kBundlesInstallAsMods},
        {"hl2ep1", 380, eENGINE_SOURCE, "episodic", "Half-Life 2", {{"hl2-ep1-", 1}}, {"episodic", "hl2"},
         kBundlesInstallAsMods},
        {"hl2ep2", 420, eENGINE_SOURCE, "ep2", "Half-Life 2", {{"hl2-ep2-", 2}}, {"ep2", "episodic", "hl2"},
         kBundlesInstallAsMods},
        {"lostcoast", 340, eENGINE_SOURCE, "lostcoast", "Half-Life 2", {}, {"lostcoast", "hl2"}},
        {"portal", 400, eENGINE_SOURCE, "portal", "Portal", {{"prtl1-", 5}, {"prtl-", 7}, {"portal", 12, true}},
         {"portal", "hl2"}, kHasPortals | kBundlesInstallAsMods},
        {"portal2", 620, eENGINE_SOURCE, "portal2", "Portal 2", {{"prtl2-", 6}}, {"portal2"},
         kHasPortals | kBundlesInstallAsMods},
        {"swarm", 630, eENGINE_SOURCE, "swarm", "Alien Swarm", {{"swarm-", 11}}, {"swarm", "swarmbase"}},
        {"hl", 70, eENGINE_GOLDSRC, "valve", "Half-Life", {{"hl1-", 4}}, {},
         kKeepsGoldSrcMods | kLaunchesModByFolderName, kHalfLifeLiblist},
        {"of", 50, eENGINE_GOLDSRC, "gearbox", "Half-Life", {{"of-", 8}, {"op-", 9}}, {}, 0, kOpposingForceLiblist},
        {"bs", 130, eENGINE_GOLDSRC, "bshift", "Half-Life", {{"bs-", 10}}, {}, kNeedsPakFile, kHalfLifeLiblist},
        {"css", 240, eENGINE_SOURCE, "cstrike", "Counter-Strike Source", {{"css-", 13}}, {"cstrike", "hl2"}, 0, {},
         ContentPlacement::kCustomFolder},
        {"dods", 300, eENGINE_SOURCE, "dod", "Day of Defeat Source", {{"dods-", 14}}, {"dod", "hl2"}, 0, {},
         ContentPlacement::kCustomFolder},
        {"hl2dm", 320, eENGINE_SOURCE, "hl2mp", "Half-Life 2 Deathmatch", {{"hl2dm-", 15}}, {"hl2mp", "hl2"}, 0, {},
         ContentPlacement::kCustomFolder},
        {"tf2", 440, eENGINE_SOURCE, "tf", "Team Fortress 2", {{"tf2-", 16}}, {"tf", "hl2"}, 0, {},
         ContentPlacement::kCustomFolder},
        {"gmod", 4000, eENGINE_SOURCE, "garrysmod", "GarrysMod", {{"gmod-", 17}}, {"garrysmod"}, 0, {},
         ContentPlacement::kAddonsFolder},
        {"cs", 10, eENGINE_GOLDSRC, "cstrike", "Half-Life", {{"cs-", 18}}, {}, kMultiplayerGoldSrc, {},
         ContentPlacement::kSharedAddonFolder},
        {"tfc", 20, eENGINE_GOLDSRC, "tfc", "Half-Life", {{"tfc-", 19}}, {}, kMultiplayerGoldSrc, {},
         ContentPlacement::kSharedAddonFolder},
        {"dod", 30, eENGINE_GOLDSRC, "dod", "Half-Life", {{"dod-", 20}}, {}, kMultiplayerGoldSrc, {},
         ContentPlacement::kSharedAddonFolder},
        {"dmc", 40, eENGINE_GOLDSRC, "dmc", "Half-Life", {{"dmc-", 21}}, {}, kMultiplayerGoldSrc, {},
         ContentPlacement::kSharedAddonFolder},
        {"ricochet", 60, eENGINE_GOLDSRC, "ricochet", "Half-Life", {{"ric-", 22}}, {}, kMultiplayerGoldSrc, {},
         ContentPlacement::kSharedAddonFolder},
        {"czero", 80, eENGINE_GOLDSRC, "czero", "Half-Life", {{"cz-", 23}}, {}, kMultiplayerGoldSrc, {},
         ContentPlacement::kSharedAddonFolder},
    };
}

} // namespace

const std::vector<SteamGame>& KnownSteamGames()
{
    // Built on first use, so a caller running during static initialization still finds it filled.
    // The vector is const, which keeps the addresses of its rows valid for callers that hold on to
    // them.
    static const std::vector<SteamGame> games = MakeGames();
    return games;
}

const char* GameTitle(const SteamGame& game)
{
    static const std::pair<const char*, const char*> kTitles[] = {
        {"hl2", "Half-Life 2"},
        {"hl2ep1", "Half-Life 2: Episode One"},
        {"hl2ep2", "Half-Life 2: Episode Two"},
        {"lostcoast", "Half-Life 2: Lost Coast"},
        {"portal", "Portal"},
        {"portal2", "Portal 2"},
        {"swarm", "Alien Swarm"},
        {"hl", "Half-Life"},
        {"of", "Half-Life: Opposing Force"},
        {"bs", "Half-Life: Blue Shift"},
        {"css", "Counter-Strike: Source"},
        {"dods", "Day of Defeat: Source"},
        {"hl2dm", "Half-Life 2: Deathmatch"},
        {"tf2", "Team Fortress 2"},
        {"gmod", "Garry's Mod"},
        {"cs", "Counter-Strike"},
        {"tfc", "Team Fortress Classic"},
        {"dod", "Day of Defeat"},
        {"dmc", "Deathmatch Classic"},
        {"ricochet", "Ricochet"},
        {"czero", "Counter-Strike: Condition Zero"},
    };
    // A row without an entry here falls back to its short name, so the result is not null for a
    // new game whose title has yet to be added.
    for (const auto& title : kTitles)
        if (std::strcmp(title.first, game.name) == 0)
            return title.second;
    return game.name;
}

const SteamGame* FindSteamGame(const char* name)
{
    // strcmp must not be given null, so a missing name is answered before the scan.
    if (!name)
        return nullptr;
    for (const SteamGame& game : KnownSteamGames())
        if (std::strcmp(name, game.name) == 0)
            return &game;
    return nullptr;
}

const SteamGame* FindSteamGameByAppId(int appId)
{
    // No row has id 0, so the 0 that stands for an unknown game finds nothing.
    for (const SteamGame& game : KnownSteamGames())
        if (game.appId == appId)
            return &game;
    return nullptr;
}

bool IsSourceGame(const SteamGame* game)
{
    // Null gives false, so the result of either lookup can be passed in unchecked.
    return game && game->engine == eENGINE_SOURCE;
}

std::vector<std::string> KnownContentFolderNames()
{
    std::vector<std::string> names;
    // The comparison is by text, not by pointer, because names holds std::string values. A linear
    // search also keeps the order in which names were first met.
    const auto add = [&names](const char* name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const SteamGame& game : KnownSteamGames()) {
        // Added separately because GoldSrc rows mount nothing and would otherwise be left out. The
        // first three rows give hl2, episodic and ep2: the hl2 mounted by the episodes is already
        // there.
        add(game.contentFolder);
        for (const char* mounted : game.mountedContent)
            add(mounted);
    }
    return names;
}
