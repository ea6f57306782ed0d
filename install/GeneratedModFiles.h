#pragma once

class Cor7zArchive;

// The files that make a folder of maps playable as a mod of its own:
// gameinfo.txt for Source games, liblist.gam for the GoldSrc games with
// application ids 50, 70 and 130, and resource\ClientScheme.res for every
// other game. Each replaces an earlier file of its name.

// The gameinfo.txt text for a mod named name (a map's or an archive's file
// name) of the game, without its final line break; a new char array that the
// caller releases with delete[], or null when an argument is missing.
char* BuildGameInfoText(const char* name, const char* gameName);
void WriteGameInfoFile(const char* name, const char* gameName, const char* folder);
// gameinfo.txt named after the archive's file name, unless the game is a
// GoldSrc game.
void WriteGameInfoForArchive(const Cor7zArchive* archive, const char* gameName, const char* folder);
// True for a game whose application id is below 131.
bool IsGoldSrcGame(const char* gameName);
void WriteLiblistFile(const char* name, const char* gameName, const char* folder);
// Leaves out the games that use liblist.gam, and an archive (may be null)
// that brings a ClientScheme.res of its own.
void WriteClientSchemeFile(const Cor7zArchive* archive, const char* gameName, const char* folder);
