#pragma once

// The folder that holds a game's content folder (for ...\Half-Life 2\hl2\maps
// it is ...\Half-Life 2): mod folders of GoldSrc games, map bundles and single
// maps are made beside the content folder. Null when either argument is null
// or the game has no maps folder. The user name is only tested for presence.
// The result is a new char array that the caller releases with delete[].
char* GetGameRootFolder(const char* gameName, const char* userName);
