#pragma once

// The marker's name tells later calls the game and kind of an installation,
// its creation time when it was made. A game name that is no plain file name
// gets no marker: it comes from the archive's file name.
void WriteInstallMarker(const char* installDataFolder, const char* gameName, int modType);
