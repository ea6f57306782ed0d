#include "GamePrefixes.h"

#include <algorithm>
#include <utility>

#include "AsciiCase.h"
#include "LibraryList.h"
#include "corworks.h"

namespace {

struct Prefix {
    std::string text;
    std::string game;
};

const std::vector<Prefix>& Prefixes()
{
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

std::string GameOfPrefixWord(const std::string& word)
{
    for (const Prefix& prefix : Prefixes())
        if (EqualsIgnoringCase(prefix.text, word + "-"))
            return prefix.game;
    return "";
}

std::string GameTitleOf(const std::string& game)
{
    static const std::vector<std::pair<std::string, std::string>> titles = [] {
        std::vector<std::pair<std::string, std::string>> read;
        LibraryList list;
        if (CorGetGames(list.Out()) == COR_OK)
            for (int row = 0; row < list.Count(); ++row)
                read.emplace_back(list.Text(row, COR_GAME_NAME), list.Text(row, COR_GAME_TITLE));
        return read;
    }();
    for (const auto& title : titles)
        if (title.first == game)
            return title.second;
    return game;
}
