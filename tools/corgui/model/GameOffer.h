#pragma once

#include <string>
#include <vector>

// The games the window offers for an archive or a map that tells none: those
// Steam has installed, the ones the archive's content points at first.

struct GameChoice {
    std::string name;     // the short name, as CorInstall's game takes it
    std::string title;    // "Half-Life 2"
    std::string evidence; // what of the archive points at it; "" for a game offered only as installed
};

// A row of CorGetGames, with the game's title.
struct SteamGame {
    std::string name;
    std::string title;
    bool installed = false;
};

// The installed games, those whose short names come in candidates first (in
// their order, with their evidence), then the others by title. candidates
// are CorInspect's "game_candidate" values: "<game> (installed): <evidence>",
// without "(installed)" for a game Steam lacks.
std::vector<GameChoice> GamesToOffer(const std::vector<std::string>& candidates, const std::vector<SteamGame>& games);

// Steam's games, as the library lists them; none when it cannot.
std::vector<SteamGame> SteamGames();
// GamesToOffer for what CorInspect finds in the archive (user and password null for none).
std::vector<GameChoice> GamesToOfferFor(const std::string& archive, const char* user, const char* password);
