#pragma once

#include <string>
#include <vector>

#include "GameEvidence.h"

class Cor7zArchive;

// The game of an archive whose name tells none (no prefix, no marker, no
// game given with it), told by its content and narrowed to what Steam has.
struct ContentGameGuess {
    bool lookedAtContent = false;          // false: the name told the game, or the archive holds nothing to read
    std::vector<GameCandidate> candidates; // the games the content points at
    std::vector<GameCandidate> installed;  // of those, the ones Steam has installed with a row of the library

    // The game an install takes: the short name of the one installed
    // candidate; "" for none or several.
    std::string Game() const;
    // Why an install is refused ("" when it is not): the candidates and their evidence.
    std::string Refusal() const;
};

// Reads the archive's maps (header and entity lump only) and its
// gameinfo.txt and liblist.gam files, extracted alone with one 7zr start into
// a scratch folder that is removed again; nothing is read for an archive
// whose name tells its game.
ContentGameGuess GuessGameFromContent(const Cor7zArchive& archive);

// Whether Steam has installed the game of that application id, as far as
// the library can install into it.
bool IsAppInstalled(int appId);
