/*
 * Reads the library's table of file-name prefixes once and answers from that copy which games it
 * names and which prefix comes first for a game.
 */
#include "GamePrefixes.h"

#include <algorithm>

#include "LibraryList.h"
#include "corworks.h"

namespace {

struct Prefix {
    std::string text;
    std::string game;
};

const std::vector<Prefix>& Prefixes()
{
    // Filled at the first call and kept until cor ends; if CorGetPrefixes fails it stays empty,
    // and no game is known in that run.
    static const std::vector<Prefix> prefixes = [] {
        std::vector<Prefix> read;
        LibraryList list;
        if (CorGetPrefixes(list.Out()) == COR_OK)
            for (int row = 0; row < list.Count(); ++row)
                read.push_back({list.Text(row, COR_PREFIX_TEXT), list.Text(row, COR_PREFIX_GAME)});
        return read;
    }();
    return prefixes;
}

} // namespace

std::vector<std::string> GamesWithPrefixes()
{
    std::vector<std::string> games;
    for (const Prefix& prefix : Prefixes())
        if (std::find(games.begin(), games.end(), prefix.game) == games.end())
            games.push_back(prefix.game);
    return games;
}

std::string PrefixForGame(const std::string& game)
{
    for (const Prefix& prefix : Prefixes())
        if (prefix.game == game)
            return prefix.text;
    return "";
}
