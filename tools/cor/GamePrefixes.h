#pragma once

#include <string>
#include <vector>

// The games that archive file names can name, as the library's prefixes
// (CorGetPrefixes) tell them.

// Each game that some prefix names, once, in the order prefixes are tried.
std::vector<std::string> GamesWithPrefixes();
// The first of the game's prefixes; "" for a game no prefix names. Every
// prefix reads back as its own game (the game table is checked for it);
// which prefix an install puts before a file name is the library's choice.
std::string PrefixForGame(const std::string& game);
