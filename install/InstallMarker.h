#pragma once

// Creates the empty marker file "<gameName><suffix>" in the marker folder
// "Corvan" of an archive folder, which tells later calls the game and kind of
// the installation; its creation time is the time of installation. Makes
// nothing for a mod type without a suffix or a game name that is no plain
// file name. Writing the same marker again leaves one empty file.
void WriteInstallMarker(const char* installDataFolder, const char* gameName, int modType);
