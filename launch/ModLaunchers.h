#pragma once

#include "ModLauncherBase.h"

// The games marked kLaunchesModByFolderName in the game table (Half-Life)
// take the mod's folder name after "-game".
class SimpleModLauncher : public ModLauncherBase {
protected:
    void BuildArguments() override;
};

// Every other game takes the full path of the folder that the installation
// recorded as its target (the first line of its record file).
class FullPathBasedModLauncher : public ModLauncherBase {
protected:
    void BuildArguments() override;
};

// The launcher for a game's application id. Both launchers are made on first
// use and live as long as the library, keeping the strings of their last use.
IModLauncher* GetLauncherForAppID(int appID);
