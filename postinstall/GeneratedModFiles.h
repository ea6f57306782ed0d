#pragma once

#include <string>

class Cor7zArchive;

// The files that make a folder of maps playable as a mod of its own. Each
// replaces an earlier file of its name; the writers return the path of the
// file they wrote, "" when they wrote none.

// Without its final line break; the caller releases it with delete[].
char* BuildGameInfoText(const char* name, const char* gameName);
std::string WriteGameInfoFile(const char* name, const char* gameName, const char* folder);
// GoldSrc games read liblist.gam instead, so they get no gameinfo.txt.
std::string WriteGameInfoForArchive(const Cor7zArchive* archive, const char* gameName, const char* folder);
// By the game table's engine; true also for a game storeprefs does not know.
bool IsGoldSrcGame(const char* gameName);
std::string WriteLiblistFile(const char* name, const char* gameName, const char* folder);
// The archive may be null; one that brings its own ClientScheme.res keeps it.
std::string WriteClientSchemeFile(const Cor7zArchive* archive, const char* gameName, const char* folder);
