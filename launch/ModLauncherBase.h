#pragma once

#include <optional>
#include <string>

#include "IModLauncher.h"

// What both launchers share: the strings of the last call and the start of
// Steam with "-applaunch <id> -game "<folder>"", and "+map" when a map name
// is set. The derived launchers say which folder "-game" gets.
class ModLauncherBase : public IModLauncher {
public:
    int Launch() override;
    void SetGameName(const char* gameName) override;
    void SetModFolder(const char* modFolder) override;
    void SetMapName(const char* mapName) override;
    void SetExtraArgument(const char* extra) override;

protected:
    // Replaces mArguments with the arguments for the strings now set; clears
    // them when the strings name no folder to start, and Launch starts nothing.
    virtual void BuildArguments() = 0;
    // "-applaunch <id of the game name> -game "<gameFolder>"" as mArguments.
    void StoreArguments(const std::string& gameFolder);
    // The string, or null when it is not set.
    static const char* TextOf(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

    std::optional<std::string> mArguments;
    std::optional<std::string> mExtra; // kept for the caller, never passed on
    std::optional<std::string> mMapName;
    std::optional<std::string> mModFolder;
    std::optional<std::string> mGameName;
};
