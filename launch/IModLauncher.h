#pragma once

// Starts an installed mod or bundle through the Steam client. The setters
// keep a copy of their string; null clears it.
class IModLauncher {
public:
    virtual ~IModLauncher() = default;
    // @return 0 when Steam was started, -1 when there is no Steam executable
    // or it could not be started.
    virtual int Launch() = 0;
    virtual void SetGameName(const char* gameName) = 0;
    virtual void SetModFolder(const char* modFolder) = 0;
    virtual void SetMapName(const char* mapName) = 0;
    virtual void SetExtraArgument(const char* extra) = 0;
};
