// The export that starts an installed map, map pack, mod or bundle.
#include <string>

#include "CorArchiveProperties.h"
#include "CorPakFileManager.h"
#include "CorStorePrefs.h"
#include "ModLaunchers.h"
#include "OwnedString.h"
#include "PlacementKind.h"
#include "PathRules.h"
#include "SteamCommand.h"
#include "corworks.h"

int RunMapOrModForGame(const char* game, const char* map, const char* folder, unsigned type, const char* extra)
{
    if (!CanQuoteForSteam(game) || !CanQuoteForSteam(map) || !CanQuoteForSteam(folder) ||
        !FitsPathLength({game, map, folder}))
        return -1;
    const std::string steamExe = TakeOwnedString(CorStorePrefs::GetSteamExe());
    const int appId = CorStorePrefs::GetAppIDForGame(game);

    // Every string is set on every call: the launchers keep them between calls.
    IModLauncher* launcher = GetLauncherForAppID(appId);
    launcher->SetGameName(game);
    launcher->SetModFolder(folder);
    launcher->SetExtraArgument(extra);
    launcher->SetMapName(map);

    // Such a game loads the installation only from its pak0.pak, as maps.
    if (CorStorePrefs::RequiresPAKFileBuild(game)) {
        type = eMOD_TYPE_MAP_PACK;
        CorPakFileManager().BuildPakFile(game, folder);
    }

    // A game that reads a bundle as part of itself starts its map.
    if (type == eMOD_TYPE_BUNDLE && game && PlacementKindOf(game).StartsWithMap())
        type = eMOD_TYPE_MAP_PACK;

    switch (type) {
    case eMOD_TYPE_MAP:
    case eMOD_TYPE_MAP_PACK:
        if (steamExe.empty() || !map)
            return -1;
        return StartSteam(SteamCommandLine(steamExe, AppLaunchArgument(appId), map));
    case eMOD_TYPE_MOD:
    case eMOD_TYPE_GOLDSRC_MOD:
        launcher->SetMapName(nullptr);
        return launcher->Launch();
    case eMOD_TYPE_BUNDLE:
        return launcher->Launch();
    default:
        return 0;
    }
}
