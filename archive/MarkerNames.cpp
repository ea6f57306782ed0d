/*
 * Translates between game names, file-name prefixes and marker suffixes by scanning two constant
 * tables from the top. A file name must begin with a prefix, while a marker path is searched for a
 * suffix first and, failing that, for a prefix anywhere in it. Comparisons are case-sensitive, and
 * row order decides between overlapping patterns, so the place of a new row matters.
 */
#include "MarkerNames.h"

#include <algorithm>
#include <cstring>

#include "CorArchiveProperties.h"

namespace {

struct GamePrefix {
    const char* prefix;
    const char* game;
};

// Tried in order, the first match wins. The last row serves only file-name
// prefixes: found anywhere in a path, "portal" would be too loose a guess.
const GamePrefix kGamePrefixes[] = {
    {"hl2-ep1-", "hl2ep1"}, {"hl2-ep2-", "hl2ep2"}, {"hl2-", "hl2"},   {"hl1-", "hl"},
    {"prtl1-", "portal"},   {"prtl2-", "portal2"},  {"prtl-", "portal"}, {"of-", "of"},
    {"op-", "of"},          {"bs-", "bs"},          {"swarm-", "swarm"}, {"portal", "portal"},
};
// 11 of the 12 rows. The count drops whichever row is last, so "portal" must stay there.
constexpr size_t kPathGuessRows = sizeof kGamePrefixes / sizeof kGamePrefixes[0] - 1;

struct MarkerSuffix {
    const char* suffix;
    int modType;
};

// ".map_pack" stands before ".map" because "x.map_pack" contains both and would otherwise be read
// as a plain map.
const MarkerSuffix kMarkerSuffixes[] = {
    {".map_pack", eMOD_TYPE_MAP_PACK}, {".map", eMOD_TYPE_MAP},       {".mod", eMOD_TYPE_MOD},
    {".bundle", eMOD_TYPE_BUNDLE},     {".HL1_MOD", eMOD_TYPE_GOLDSRC_MOD},
};

} // namespace

std::string GamePrefixFor(const std::string& game)
{
    // Reading the prefix back rejects a row that an earlier row would claim for another game.
    // "portal" gives "prtl1-", its first row.
    for (const GamePrefix& row : kGamePrefixes)
        if (game == row.game && GameNameFromPrefix(row.prefix) == game)
            return row.prefix;
    return std::string();
}

std::vector<std::string> GamesNamedByPrefixes()
{
    std::vector<std::string> games;
    for (const GamePrefix& row : kGamePrefixes)
        if (std::find(games.begin(), games.end(), row.game) == games.end())
            games.push_back(row.game);
    return games;
}

namespace {

std::string GuessGameNameInPath(const char* path)
{
    for (size_t row = 0; row < kPathGuessRows; ++row)
        if (std::strstr(path, kGamePrefixes[row].prefix))
            return kGamePrefixes[row].game;
    return std::string();
}

} // namespace

std::string GameNameFromPrefix(const char* fileName)
{
    if (!fileName)
        return std::string();
    for (const GamePrefix& row : kGamePrefixes)
        if (std::strncmp(fileName, row.prefix, std::strlen(row.prefix)) == 0)
            return row.game;
    return std::string();
}

const char* GetMarkerSuffixForModType(int modType)
{
    for (const MarkerSuffix& row : kMarkerSuffixes)
        if (row.modType == modType)
            return row.suffix;
    return nullptr;
}

int ModTypeFromMarkerPath(const char* path, std::string& gameName)
{
    for (const MarkerSuffix& row : kMarkerSuffixes) {
        const char* found = std::strstr(path, row.suffix);
        if (!found)
            continue;
        const char* nameStart = found;
        // Only a backslash or the start of path ends the name: "Corvan\hl2.bundle" gives "hl2".
        while (nameStart > path && nameStart[-1] != '\\')
            --nameStart;
        gameName.assign(nameStart, found);
        return row.modType;
    }
    gameName = GuessGameNameInPath(path);
    return eMOD_TYPE_NONE;
}
