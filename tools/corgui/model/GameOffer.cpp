#include "GameOffer.h"

#include <algorithm>

#include "LibraryList.h"
#include "PlayerWords.h"

namespace {

// What CorInspect says the archive's content points at; none when it cannot tell.
std::vector<std::string> GameCandidates(const std::string& archive, const char* user, const char* password)
{
    CorInstallOptions options{};
    options.size = sizeof options;
    options.archive = archive.c_str();
    options.user = user;
    options.password = password;
    LibraryList report;
    std::vector<std::string> candidates;
    if (CorInspect(&options, report.Out()) != COR_OK)
        return candidates;
    for (int row = 0; row < report.Count(); ++row)
        if (report.Text(row, COR_INSPECT_KEY) == "game_candidate")
            candidates.push_back(report.Text(row, COR_INSPECT_VALUE));
    return candidates;
}

} // namespace

std::vector<GameChoice> GamesToOffer(const std::vector<std::string>& candidates, const std::vector<SteamGame>& games)
{
    std::vector<GameChoice> offered;
    auto offeredAlready = [&](const std::string& name) {
        return std::any_of(offered.begin(), offered.end(), [&](const GameChoice& game) { return game.name == name; });
    };
    for (const std::string& candidate : candidates) {
        const size_t colon = candidate.find(':');
        const std::string name = candidate.substr(0, std::min(colon, candidate.find(' ')));
        std::string evidence = colon == std::string::npos ? "" : candidate.substr(colon + 1);
        if (!evidence.empty() && evidence.front() == ' ')
            evidence.erase(0, 1);
        for (const SteamGame& game : games)
            if (game.installed && game.name == name && !offeredAlready(name))
                offered.push_back({game.name, game.title, evidence});
    }
    const auto detected = static_cast<std::ptrdiff_t>(offered.size());
    for (const SteamGame& game : games)
        if (game.installed && !offeredAlready(game.name))
            offered.push_back({game.name, game.title, ""});
    std::stable_sort(offered.begin() + detected, offered.end(),
                     [](const GameChoice& a, const GameChoice& b) { return a.title < b.title; });
    return offered;
}

std::vector<SteamGame> SteamGames()
{
    LibraryList list;
    std::vector<SteamGame> games;
    if (CorGetGames(list.Out()) != COR_OK)
        return games;
    for (int row = 0; row < list.Count(); ++row) {
        const std::string name = list.Text(row, COR_GAME_NAME);
        games.push_back({name, GameTitle(name), list.Number(row, COR_GAME_IS_INSTALLED) != 0});
    }
    return games;
}

std::vector<GameChoice> GamesToOfferFor(const std::string& archive, const char* user, const char* password)
{
    return GamesToOffer(GameCandidates(archive, user, password), SteamGames());
}
