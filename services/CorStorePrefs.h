#pragma once

#include <string>
#include <vector>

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

// One installed app, as its manifest in a library describes it.
struct CorSteamApp {
    int appId;
    char* name;          // as Steam shows it; null when the ANSI code page cannot hold it
    char* installFolder; // <library>\steamapps\common\<installdir>
    char* library;
};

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
    // Every app whose manifest a library Steam lists holds, known to the
    // library or not, each id once, libraries in GetLibraryFolders' order;
    // one whose folder no 8-bit path reaches is left out. Each string and
    // then the array are released with delete[]; null for none.
    static CorSteamApp* GetInstalledApps(int* count);
};

// GetInstalledApps as values.
struct SteamApp {
    int appId = 0;
    std::string name;
    std::string installFolder;
    std::string library;
};

inline std::vector<SteamApp> InstalledSteamApps()
{
    int count = 0;
    CorSteamApp* apps = CorStorePrefs::GetInstalledApps(&count);
    std::vector<SteamApp> taken;
    for (int i = 0; apps && i < count; ++i) {
        const auto take = [](char* text) {
            std::string value = text ? text : "";
            delete[] text;
            return value;
        };
        SteamApp app;
        app.appId = apps[i].appId;
        app.name = take(apps[i].name);
        app.installFolder = take(apps[i].installFolder);
        app.library = take(apps[i].library);
        taken.push_back(std::move(app));
    }
    delete[] apps;
    return taken;
}
