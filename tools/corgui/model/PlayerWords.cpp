/*
 * Turns the library's short names, numbers and bytes into words for the player. GameTitle looks
 * names up in a table filled at its first call; the other functions work on their argument alone.
 * StarsOfRating and RatingOfStars must stay a matching pair.
 */
#include "PlayerWords.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "LibraryList.h"
#include "corworks.h"

std::string GameTitle(const std::string& game)
{
    // The library's own titles, read once: they stay what they are while it is loaded.
    static const std::map<std::string, std::string> titles = [] {
        std::map<std::string, std::string> read;
        LibraryList games;
        if (CorGetGames(games.Out()) == COR_OK)
            for (int row = 0; row < games.Count(); ++row)
                read[games.Text(row, COR_GAME_NAME)] = games.Text(row, COR_GAME_TITLE);
        return read;
    }();
    const auto found = titles.find(game);
    return found == titles.end() ? game : found->second;
}

std::string KindWords(long long modType)
{
    static const char* const kWords[COR_MOD_TYPE_COUNT] = {
        "Nothing recognised", "Single map", "Map pack", "Mod", "Bundle of maps", "Pack of archives",
        "Half-Life mod"};
    return modType >= 0 && modType < COR_MOD_TYPE_COUNT ? kWords[modType] : "Unknown kind";
}

std::string SizeWords(long long bytes)
{
    if (bytes < 0)
        return "";
    // Rounds up: 1 byte gives 1 KB. The rounded number also picks the unit, so 1047553 bytes make
    // 1024 KB and read as "1.0 MB".
    const long long kilobytes = (bytes + 1023) / 1024;
    if (kilobytes < 1024)
        return std::to_string(kilobytes) + " KB";
    char text[32];
    const double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
    if (megabytes < 1024.0)
        std::snprintf(text, sizeof text, "%.1f MB", megabytes);
    else
        std::snprintf(text, sizeof text, "%.2f GB", megabytes / 1024.0);
    return text;
}

int StarsOfRating(int rating)
{
    rating &= 0xFF;
    if (rating == 0)
        return 0;
    // Adding 127 rounds to the nearest star: 100 gives (500 + 127) / 255 = 2. A byte of 1 gives
    // 132 / 255 = 0, which is raised to 1 so that it does not read as unrated.
    const int stars = (rating * kMostStars + 127) / 255;
    return stars == 0 ? 1 : stars;
}

int RatingOfStars(int stars)
{
    if (stars < 0 || stars > kMostStars)
        return -1;
    // 255 divides by 5 without a rest, so each star is 51: 3 stars give 153, which StarsOfRating
    // reads as 3 again.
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
