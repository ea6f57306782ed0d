#pragma once

#include <string>

// The words a player reads for what the library lists in short: game
// titles, kinds of installation, and ratings as stars.

// "Half-Life 2: Episode Two" for "hl2ep2"; the short name itself for a game
// this table does not know.
std::string GameTitle(const std::string& game);

// "Map pack", "Bundle of maps", ... for a number of enum eCOR_MOD_TYPE.
std::string KindWords(long long modType);

// "12 KB", "3.4 MB", "1.25 GB" for a count of bytes (KB rounded up, so
// that a file of a few bytes does not read as nothing); "" for -1, a size
// not known.
std::string SizeWords(long long bytes);

// The stored rating is a byte (0 to 255, 0 for not rated); players rate with
// 0 to 5 stars. A stored byte that is not 0 never reads as "not rated", and
// the byte of n stars reads as n stars again, so a rating survives the trip
// both ways; a byte the window did not write is shown and kept as it is
// until the player rates the map.
constexpr int kMostStars = 5;
int StarsOfRating(int rating);
// The byte stored for stars (0 to 5), or -1 for a number outside that range.
int RatingOfStars(int stars);
// "★★★☆☆", or "not rated" for 0 stars.
std::string StarsText(int stars);
