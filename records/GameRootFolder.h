#pragma once

// Two levels above the game's maps folder (...\Half-Life 2 for
// ...\Half-Life 2\hl2\maps), where installations beside the content folder go.
// The caller releases it with delete[]; null without a maps folder.
char* GetGameRootFolder(const char* gameName, const char* userName);
