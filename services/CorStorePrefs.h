#pragma once

// What the local Steam installation holds. Every returned string and array is
// released with delete[]; paths the ANSI code page cannot hold come in their
// short (8.3) form, or not at all.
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
    // What a front end shows about the installation: the Steam folder (null
    // without Steam), the library folders Steam lists (the Steam folder
    // first), and the short names of every game the library knows, installed
    // or not. The arrays come as GetListOfUsers hands out its own.
    static char* GetSteamFolder();
    static char** GetLibraryFolders(int* count);
    static char** GetKnownGames(int* count);
    // The install folder of every app whose manifest (appmanifest_<id>.acf)
    // a library Steam lists holds, known to the library or not:
    // <library>\steamapps\common\<installdir>. The array as above.
    static char** GetAppFolders(int* count);
};
