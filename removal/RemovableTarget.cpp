/*
 * Answers before an install whether its folder could be removed later. The folders the library
 * reports for the game are gathered into a RemovalSurroundings, which then goes to
 * WhyTargetIsNotRemovable, the test PlanRemoval makes too.
 */
#include "RemovableTarget.h"

#include "CorStorePrefs.h"
#include "GameRootFolder.h"
#include "OwnedString.h"
#include "PlacementKind.h"
#include "PathText.h"
#include "corworks.h"

RemovalSurroundings SteamSurroundingsOf(const std::string& game, const std::string& installedName)
{
    RemovalSurroundings surroundings;
    surroundings.installedName = installedName;
    // The maps folder lies in the content folder, which lies in the root folder.
    const std::string contentFolder = FolderPartOf(TakeOwnedString(GetMapsPathForGame(game.c_str())).c_str());
    surroundings.sourceModsFolder = TakeOwnedString(CorStorePrefs::GetSourceModsFolder());
    surroundings.gameRootFolder = FolderPartOf(contentFolder.c_str());
    surroundings.contentFolders = KnownContentFoldersIn(surroundings.gameRootFolder);
    // May repeat a folder already listed; that does no harm, since the planning only searches the
    // list for a match.
    surroundings.contentFolders.push_back(contentFolder);
    const PlacementKind& kind = PlacementKindOf(game);
    surroundings.installationsFolder = kind.FolderOfInstallations(game);
    surroundings.sharedFolder = kind.SharedFolder(game);
    int count = 0;
    char** apps = CorStorePrefs::GetAppFolders(&count);
    surroundings.appFolders = TakeOwnedStrings(apps, count);
    return surroundings;
}

std::string WhyUninstallWouldKeep(const std::string& target, const std::string& installedName,
                                  const std::string& game)
{
    // pathsOfOthers and targetIsMarked are left unset here; this test reads neither.
    return WhyTargetIsNotRemovable(target, SteamSurroundingsOf(game, installedName));
}
