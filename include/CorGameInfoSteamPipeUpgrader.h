#pragma once

#include <string>

#include "CorExport.h"

// Adds a game's SteamPipe search paths to a mod's GameInfo.txt: the text
// from the store preferences goes on a line of its own in front of the brace
// that closes each SearchPaths block. The file as it was is kept beside it as
// "GameInfo.txt.backup.txt".
class COR_API CorGameInfoSteamPipeUpgrader {
public:
    enum Result {
        kUpgraded = 0,
        kMissingPathOrGame = -1,
        kNoSearchPathForGame = -2,
        kNoGameInfoPath = -3,
        kFileNotRewritten = -4
    };

    // Either may be null, which stores an empty text.
    CorGameInfoSteamPipeUpgrader(const char* modFolder, const char* gameName);
    ~CorGameInfoSteamPipeUpgrader();

    void SetPath(const char* modFolder);
    void SetGame(const char* gameName);

    // One of Result. On kFileNotRewritten GameInfo.txt is as it was.
    int UpgradeGameInfo();

private:
    std::string mPath;
    std::string mGame;
};
