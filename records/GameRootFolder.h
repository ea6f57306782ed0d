#pragma once

#include <string>
#include <vector>

// Two levels above the game's maps folder (...\Half-Life 2 for
// ...\Half-Life 2\hl2\maps), where installations beside the content folder go.
// The caller releases it with delete[]; null without a maps folder.
char* GetGameRootFolder(const char* gameName, const char* userName);

// The content folders of every game the library knows, as they would lie in
// that root folder: a record naming one of them beside the game's own must
// never make uninstalling remove it.
std::vector<std::string> KnownContentFoldersIn(const std::string& gameRootFolder);
