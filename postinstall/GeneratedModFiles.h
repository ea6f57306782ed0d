#pragma once

class Cor7zArchive;

// The files that make a folder of maps playable as a mod of its own. Each
// replaces an earlier file of its name.

// Without its final line break; the caller releases it with delete[].
char* BuildGameInfoText(const char* name, const char* gameName);
void WriteGameInfoFile(const char* name, const char* gameName, const char* folder);
// GoldSrc games read liblist.gam instead, so they get no gameinfo.txt.
void WriteGameInfoForArchive(const Cor7zArchive* archive, const char* gameName, const char* folder);
// By the game table's engine; true also for a game storeprefs does not know.
bool IsGoldSrcGame(const char* gameName);
void WriteLiblistFile(const char* name, const char* gameName, const char* folder);
// The archive may be null; one that brings its own ClientScheme.res keeps it.
void WriteClientSchemeFile(const Cor7zArchive* archive, const char* gameName, const char* folder);
