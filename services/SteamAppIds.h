#pragma once

// The Steam application ids of the games the library knows. Steam numbered
// its GoldSrc games below its Source games, and the library tells the two
// engines apart by that.
enum eSTEAM_APP_ID {
    kAppOpposingForce = 50,
    kAppHalfLife = 70,
    kAppBlueShift = 130,
    kAppHalfLife2 = 220,
    kAppLostCoast = 340,
    kAppEpisodeOne = 380,
    kAppPortal = 400,
    kAppEpisodeTwo = 420,
    kAppPortal2 = 620,
    kAppAlienSwarm = 630,
};

// True for a Source game's id.
inline bool IsSourceAppId(int appId)
{
    return appId >= kAppHalfLife2;
}
