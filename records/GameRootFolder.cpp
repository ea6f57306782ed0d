/*
 * Derives a game's root folder by cutting two names off its maps path, and joins the known content
 * folder names to such a root.
 */
#include "GameRootFolder.h"

#include "CorOSServices.h"
#include "GameTable.h"
#include "PathText.h"
#include "corworks.h"

namespace {

// The folder part of path (the text before its last backslash), or null.
// Releases path.
char* TakeParentFolder(char* path)
{
    char* folder = nullptr;
    char* name = nullptr;
    if (path)
        CorOSServices::SplitPath(path, &folder, &name);
    delete[] name;
    delete[] path;
    return folder;
}

} // namespace

char* GetGameRootFolder(const char* gameName, const char* userName)
{
    if (!gameName || !userName)
        return nullptr;
    // Each call releases the path it was given and passes null through, so only the final result
    // is left for the caller to release.
    return TakeParentFolder(TakeParentFolder(GetMapsPathForGame(gameName)));
}

std::vector<std::string> KnownContentFoldersIn(const std::string& gameRootFolder)
{
    std::vector<std::string> folders;
    for (const std::string& name : KnownContentFolderNames())
        folders.push_back(JoinPath(gameRootFolder.c_str(), name.c_str()));
    return folders;
}
