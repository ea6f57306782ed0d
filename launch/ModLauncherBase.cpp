/*
 * Stores the launch strings and turns them into a start of Steam: Launch has the derived class
 * build the arguments from them, then adds the map name. The strings outlive a launch, so one that
 * is not set again stays in force.
 */
#include "ModLauncherBase.h"

#include "CorStorePrefs.h"
#include "OwnedString.h"
#include "SteamCommand.h"

namespace {

// Null stays distinct from an empty string: an empty map name still adds +map "".
std::optional<std::string> CopyOf(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace

int ModLauncherBase::Launch()
{
    const std::string steamExe = TakeOwnedString(CorStorePrefs::GetSteamExe());
    if (steamExe.empty())
        return -1;
    BuildArguments();
    if (!mArguments)
        return -1;
    return StartSteam(SteamCommandLine(steamExe, mArguments.value_or(""), TextOf(mMapName)));
}

void ModLauncherBase::SetGameName(const char* gameName)
{
    mGameName = CopyOf(gameName);
}

void ModLauncherBase::SetModFolder(const char* modFolder)
{
    mModFolder = CopyOf(modFolder);
}

void ModLauncherBase::SetMapName(const char* mapName)
{
    mMapName = CopyOf(mapName);
}

void ModLauncherBase::SetExtraArgument(const char* extra)
{
    mExtra = CopyOf(extra);
}

void ModLauncherBase::StoreArguments(const std::string& gameFolder)
{
    const int appId = CorStorePrefs::GetAppIDForGame(TextOf(mGameName));
    mArguments = AppLaunchArgument(appId) + " -game \"" + gameFolder + "\"";
}
