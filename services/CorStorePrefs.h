#pragma once

// The store-preferences library: what the local Steam installation holds.
// Every returned string, and the array of GetListOfUsers with each of its
// names, is a new char array that the caller releases with delete[].
// Strings are in the ANSI code page; a path it cannot hold comes in its short
// (8.3) form, or not at all.
#if defined(_WIN32)
#  if defined(STOREPREFS_BUILD)
#    define STOREPREFS_API __declspec(dllexport)
#  else
#    define STOREPREFS_API __declspec(dllimport)
#  endif
#else
#  define STOREPREFS_API
#endif

class STOREPREFS_API CorStorePrefs {
public:
    static char* GetSteamExe();
    // The Steam application id of a game folder name; 0 for an unknown one.
    static int GetAppIDForGame(const char* game);
    static char* GetSourceModsFolder();
    static char* GetMapsFolderForGame(const char* game);
    // The SteamPipe search-path lines a mod of a Source game needs; null for
    // GoldSrc and unknown games.
    static char* GetSearchPathForGame(const char* game);
    static int RequiresPAKFileBuild(const char* game);
    static char** GetListOfUsers(int* count);
};
