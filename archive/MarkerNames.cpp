/*
 * Turns archive file names into game names, and marker paths into mod types and back, by two
 * tables. The prefix table is gathered from the known games on first use, sorted once and then
 * shared by the lookup at the start of a file name and the search anywhere in a path. The suffix
 * table serves both directions.
 */
#include "MarkerNames.h"

#include <algorithm>
#include <cstring>

#include "CorArchiveProperties.h"
#include "GameTable.h"

namespace {

// The rows point at the prefixes inside KnownSteamGames() instead of copying them, so those must
// stay in place while the rows are in use.
std::vector<PrefixOfGame> MakePrefixesInMatchOrder()
{
    std::vector<PrefixOfGame> prefixes;
    for (const SteamGame& game : KnownSteamGames())
        for (const GamePrefix& prefix : game.prefixes)
            prefixes.push_back({&prefix, game.name});
    // std::sort does not keep equal elements in order, so prefixes that can match the same name
    // need different matchOrder values.
    std::sort(prefixes.begin(), prefixes.end(), [](const PrefixOfGame& a, const PrefixOfGame& b) {
        return a.prefix->matchOrder < b.prefix->matchOrder;
    });
    return prefixes;
}

struct MarkerSuffix {
    const char* suffix;
    int modType;
};

// ".map_pack" has to stand before ".map", which is also found inside it: "x.map_pack" would
// otherwise count as a plain map.
const MarkerSuffix kMarkerSuffixes[] = {
    {".map_pack", eMOD_TYPE_MAP_PACK}, {".map", eMOD_TYPE_MAP},       {".mod", eMOD_TYPE_MOD},
    {".bundle", eMOD_TYPE_BUNDLE},     {".HL1_MOD", eMOD_TYPE_GOLDSRC_MOD},
};

std::string GuessGameNameInPath(const char* path)
{
    for (const PrefixOfGame& row : PrefixesInMatchOrder())
        if (!row.prefix->fileNameOnly && std::strstr(path, row.prefix->text))
            return row.game;
    return std::string();
}

} // namespace

const std::vector<PrefixOfGame>& PrefixesInMatchOrder()
{
    static const std::vector<PrefixOfGame> prefixes = MakePrefixesInMatchOrder();
    return prefixes;
}

std::string GameNameFromPrefix(const char* fileName)
{
    if (!fileName)
        return std::string();
    for (const PrefixOfGame& row : PrefixesInMatchOrder())
        if (std::strncmp(fileName, row.prefix->text, std::strlen(row.prefix->text)) == 0)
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

// The path must not be null. "Corvan\foo.map" gives "foo" and eMOD_TYPE_MAP; only a backslash ends
// the walk back to the start of the name.
int ModTypeFromMarkerPath(const char* path, std::string& gameName)
{
    for (const MarkerSuffix& row : kMarkerSuffixes) {
        const char* found = std::strstr(path, row.suffix);
        if (!found)
            continue;
        const char* nameStart = found;
        while (nameStart > path && nameStart[-1] != '\\')
            --nameStart;
        gameName.assign(nameStart, found);
        return row.modType;
    }
    gameName = GuessGameNameInPath(path);
    return eMOD_TYPE_NONE;
}
