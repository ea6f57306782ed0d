#pragma once

#include <string>

// The folder that holds a marker, at the top of an archive and in an
// installation's archive folder.
constexpr char kMarkerFolderName[] = "Corvan";

// The game a file name is meant for, by its prefix ("hl2-ep2-x.zip" gives
// "hl2ep2", "portalstuff.7z" "portal"); empty when no prefix matches.
std::string GameNameFromPrefix(const char* fileName);

// Reads a marker name: the mod type of the first marker suffix found in path
// (".map_pack" 2, ".map" 1, ".mod" 3, ".bundle" 4, ".HL1_MOD" 6) with the
// name before it in gameName, or 0 with a game guessed from a prefix text
// found anywhere in the path (empty when none is found).
int ModTypeFromMarkerPath(const char* path, std::string& gameName);

// The name suffix that a marker file carries for a mod type (".map",
// ".map_pack", ".mod", ".bundle", ".HL1_MOD"), or null for the types that get
// no marker (0 nothing recognised, 5 pack of archives, and unknown values).
const char* GetMarkerSuffixForModType(int modType);
