// Clean-up after launching: what a launch built for a game goes again.
#include <string>

#include "CorPakFileManager.h"
#include "CorStorePrefs.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "corworks.h"

void CleanupForArchive(const char* name, int /*flag*/)
{
    if (!name || !FitsPathLength({name}))
        return;
    char* gameName = nullptr;
    GetArchiveTypeFromPath(name, &gameName);
    const std::string game = TakeOwnedString(gameName);
    if (CorStorePrefs::RequiresPAKFileBuild(game.c_str()))
        CorPakFileManager().RemovePakFiles(game.c_str());
}
