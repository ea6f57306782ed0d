#pragma once

#include <string>
#include <string_view>

// Readers of the files a mod describes itself with, as an archive ships
// them: what they say about the game the mod runs on. Both take outside
// bytes and read no further than they are given.

// The SteamAppId of a gameinfo.txt (KeyValues text, found at any depth, in
// any letter case); 0 when there is none or it is no plain number.
int SteamAppIdOfGameInfo(std::string_view text);

// The value of a liblist.gam's "gamedll" line (the Windows one, not
// gamedll_linux), as written ("dlls\hl.dll"); "" when there is none.
std::string GameDllOfLiblist(std::string_view text);
