// Exports that answer the front end straight from the store preferences.
#include "CorStorePrefs.h"
#include "corworks.h"

char* GetMapsPathForGame(const char* game)
{
    if (!game || !*game)
        return nullptr;
    return CorStorePrefs::GetMapsFolderForGame(game);
}
