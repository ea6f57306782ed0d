#pragma once

#include <string>
#include <vector>

// The games that archive file names can name, as the library's prefixes
// (CorGetPrefixes) tell them.

// Each game that some prefix names, once, in the order prefixes are tried.
std::vector<std::string> GamesWithPrefixes();
// The first of the game's prefixes that a file name beginning with it is
// read back as that game by ("hl2-" would not be, before "ep1-..."); "" for
// a game no prefix names.
std::string PrefixForGame(const std::string& game);
// The game whose prefix is the word and a dash ("hl1" names hl by "hl1-");
// "" when no prefix is.
std::string GameOfPrefixWord(const std::string& word);
