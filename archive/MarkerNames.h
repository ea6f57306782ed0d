#pragma once

#include <string>
#include <vector>

// The folder that holds a marker, at the top of an archive and in an
// installation's archive folder.
constexpr char kMarkerFolderName[] = "Corvan";

// "hl2-ep2-x.zip" gives "hl2ep2"; empty when no prefix matches.
std::string GameNameFromPrefix(const char* fileName);

struct GamePrefix;

struct PrefixOfGame {
    const GamePrefix* prefix;
    const char* game;
};

// Every game's prefixes in the one order they are tried in; the first match
// wins.
const std::vector<PrefixOfGame>& PrefixesInMatchOrder();

// The eCOR_MOD_TYPE of the first marker suffix in path, with the name before
// it in gameName. Without one, eMOD_TYPE_NONE and a game guessed from a
// prefix anywhere in the path.
int ModTypeFromMarkerPath(const char* path, std::string& gameName);

// Null for the types that get no marker.
const char* GetMarkerSuffixForModType(int modType);
