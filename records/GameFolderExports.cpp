// Exports that answer the front end straight from the store preferences.
#include "CorStorePrefs.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "corworks.h"

char* GetMapsPathForGame(const char* game)
{
    if (!game || !*game || !FitsPathLength({game}))
        return nullptr;
    // The caller releases our own copy with FreeCorInstalledFile; the
    // original goes back the way storeprefs asks.
    char* folder = CorStorePrefs::GetMapsFolderForGame(game);
    char* copy = folder ? NewStringCopy(folder) : nullptr;
    delete[] folder;
    return copy;
}
