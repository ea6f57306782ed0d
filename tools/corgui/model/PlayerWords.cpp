#include "PlayerWords.h"

#include <cstring>

#include "corworks.h"

namespace {

struct Title {
    const char* game;
    const char* title;
};

// The games the library knows, by the short names it lists.
const Title kTitles[] = {
    {"hl", "Half-Life"},
    {"of", "Half-Life: Opposing Force"},
    {"bs", "Half-Life: Blue Shift"},
    {"hl2", "Half-Life 2"},
    {"hl2ep1", "Half-Life 2: Episode One"},
    {"hl2ep2", "Half-Life 2: Episode Two"},
    {"lostcoast", "Half-Life 2: Lost Coast"},
    {"portal", "Portal"},
    {"portal2", "Portal 2"},
    {"swarm", "Alien Swarm"},
    {"cs", "Counter-Strike"},
    {"czero", "Counter-Strike: Condition Zero"},
    {"css", "Counter-Strike: Source"},
    {"dod", "Day of Defeat"},
    {"dods", "Day of Defeat: Source"},
    {"dmc", "Deathmatch Classic"},
    {"gmod", "Garry's Mod"},
    {"hl2dm", "Half-Life 2: Deathmatch"},
    {"ricochet", "Ricochet"},
    {"tfc", "Team Fortress Classic"},
    {"tf2", "Team Fortress 2"},
};

} // namespace

std::string GameTitle(const std::string& game)
{
    for (const Title& known : kTitles)
        if (game == known.game)
            return known.title;
    return game;
}

std::string KindWords(long long modType)
{
    static const char* const kWords[COR_MOD_TYPE_COUNT] = {
        "Nothing recognised", "Single map", "Map pack", "Mod", "Bundle of maps", "Pack of archives",
        "Half-Life mod"};
    return modType >= 0 && modType < COR_MOD_TYPE_COUNT ? kWords[modType] : "Unknown kind";
}

int StarsOfRating(int rating)
{
    rating &= 0xFF;
    if (rating == 0)
        return 0;
    const int stars = (rating * kMostStars + 127) / 255;
    return stars == 0 ? 1 : stars;
}

int RatingOfStars(int stars)
{
    if (stars < 0 || stars > kMostStars)
        return -1;
    return stars * 255 / kMostStars;
}

std::string StarsText(int stars)
{
    if (stars <= 0)
        return "not rated";
    std::string text;
    for (int star = 1; star <= kMostStars; ++star)
        text += star <= stars ? "\u2605" : "\u2606";
    return text;
}
