/*
 * Picks the launcher for an application id; each launcher turns the mod folder set on it into the
 * "-game" folder, either unchanged or looked up as the recorded install folder.
 */
#include "ModLaunchers.h"

#include "GameTable.h"
#include "InstalledFolder.h"

void SimpleModLauncher::BuildArguments()
{
    StoreArguments(mModFolder.value_or(""));
}

// Without a recorded folder Steam would get -game "" and start the base game.
void FullPathBasedModLauncher::BuildArguments()
{
    const std::string folder = GetInstalledFolderForArchive(TextOf(mModFolder));
    if (folder.empty())
        mArguments.reset();
    else
        StoreArguments(folder);
}

IModLauncher* GetLauncherForAppID(int appID)
{
    const SteamGame* game = FindSteamGameByAppId(appID);
    // An id missing from the table also gets the full-path launcher.
    if (game && game->Has(kLaunchesModByFolderName)) {
        static SimpleModLauncher simple;
        return &simple;
    }
    static FullPathBasedModLauncher fullPath;
    return &fullPath;
}
