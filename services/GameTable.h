#pragma once

#include <string>
#include <vector>

// Everything the library knows about each game it supports, one row per
// game: storeprefs.dll (ids, folders, search paths, pak files) and every
// rule of the library (file-name prefixes, install types, generated mod
// files, launchers, the uninstall safety check) read these rows. Adding a
// game is adding a row. Portable: compiled into storeprefs.dll and into the
// library alike.

enum eGAME_ENGINE { eENGINE_SOURCE, eENGINE_GOLDSRC };

// A file-name prefix that names the game ("hl2-ep2-citadel.zip"). The
// prefixes of all games are tried in one order, lowest matchOrder first: a
// prefix that begins with another one must come before it ("hl2-ep1-" before
// "hl2-"). A guess from a prefix found anywhere in a path skips those marked
// fileNameOnly: anywhere in a path, "portal" would be too loose a guess.
struct GamePrefix {
    const char* text;
    int matchOrder;
    bool fileNameOnly = false;
};

enum eGAME_TRAIT : unsigned {
    kHasPortals = 1,              // "hasportals 1" in a generated gameinfo.txt
    kBundlesInstallAsMods = 2,    // a bundle goes into the sourcemods folder as a mod
    kKeepsGoldSrcMods = 4,        // a liblist.gam mod stays one; for other games it is a bundle
    kNeedsPakFile = 8,            // a launch first packs the installation into the game's pakN.pak
    kLaunchesModByFolderName = 16 // Steam's -game takes the mod folder's name, not its full path
};

// Where the game reads user content, and so where an installation of it
// goes, how it is removed and how it is started. A mod (an archive with its
// own gameinfo.txt or liblist.gam) is a mod folder for every game.
enum class ContentPlacement {
    kModFolder,         // a folder of its own: sourcemods, or beside the content folder
    kCustomFolder,      // <content>\custom\<installed name>, which the game mounts
    kAddonsFolder,      // <content>\addons\<installed name>, which the game mounts
    kSharedAddonFolder, // <content>_addon, shared by every installation of the game
};

// What a generated liblist.gam names for a GoldSrc game.
struct LiblistValues {
    const char* hlVersion;
    const char* gameDll;
};

struct SteamGame {
    const char* name; // the short name callers, markers and records use
    int appId;
    eGAME_ENGINE engine;
    const char* contentFolder; // in the install folder; holds maps\ and pak0.pak
    const char* installFolder; // the folder below steamapps\common that Steam usually installs it into
    std::vector<GamePrefix> prefixes;
    std::vector<const char*> mountedContent; // content folders a mod of it searches, its own first; none for GoldSrc
    unsigned traits = 0;                     // eGAME_TRAIT bits
    LiblistValues liblist = {};              // GoldSrc games only
    ContentPlacement placement = ContentPlacement::kModFolder;

    bool Has(eGAME_TRAIT trait) const { return (traits & trait) != 0; }
};

// Every game, in a fixed order.
const std::vector<SteamGame>& KnownSteamGames();

// The game's title as its store page names it ("Half-Life 2: Episode One").
const char* GameTitle(const SteamGame& game);

// The game of that short name (compared exactly), or null.
const SteamGame* FindSteamGame(const char* name);
// The game of that application id, or null (storeprefs gives 0 for a game
// it does not know or without Steam).
const SteamGame* FindSteamGameByAppId(int appId);
bool IsSourceGame(const SteamGame* game);

// Every folder that holds content of a known game: their content folders and
// the folders their mods mount, each once.
std::vector<std::string> KnownContentFolderNames();
