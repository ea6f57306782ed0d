#pragma once

#include <string>
#include <vector>

// The files that launching built into a game's content folder (pak files, a
// titles file), kept per game beside the install-data tree
// (<appdata>\Corvan\Launch\<game>.txt, one path per line): clean-up removes
// these and nothing else, so a game's own files of the same kind stay.

// The recorded paths; none without a record.
std::vector<std::string> ReadLaunchBuiltFiles(const char* game);
// Replaces the record; no paths remove it. False when it could not be written.
bool WriteLaunchBuiltFiles(const char* game, const std::vector<std::string>& paths);
