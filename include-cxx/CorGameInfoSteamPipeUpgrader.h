#pragma once

// C++ for MinGW only: corworks.dll exports these members with mingw-w64's
// C++ names, which no other compiler or language can call; they use the C
// interface of corworks.h.

#include <string>

#include "CorExport.h"

// Mods made before SteamPipe no longer find their game's content: this adds
// the game's search paths to the mod's GameInfo.txt, keeping the old file
// beside it as a backup.
class CorGameInfoSteamPipeUpgrader {
public:
    enum Result {
        kUpgraded = 0,
        kMissingPathOrGame = -1,
        kNoSearchPathForGame = -2,
        kNoGameInfoPath = -3,
        kFileNotRewritten = -4
    };

    // Either may be null, which stores an empty text.
    COR_API CorGameInfoSteamPipeUpgrader(const char* modFolder, const char* gameName);
    COR_API ~CorGameInfoSteamPipeUpgrader();

    COR_API void SetPath(const char* modFolder);
    COR_API void SetGame(const char* gameName);

    // One of Result. On kFileNotRewritten GameInfo.txt is as it was. A file
    // that already holds the search paths is left as it is, backup included,
    // so running the upgrade again (or twice at once) adds them once and the
    // backup keeps the file as it came.
    COR_API int UpgradeGameInfo();

private:
    std::string mPath;
    std::string mGame;
};
