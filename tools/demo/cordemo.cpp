// Demonstration: builds a throwaway Steam installation and shows what the
// library finds in it.
#include <windows.h>

#include <cstdio>
#include <string>

#include "CorStorePrefs.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "corworks.h"

namespace {

std::string Shown(char* text)
{
    std::string shown = text ? text : "(none)";
    delete[] text;
    return shown;
}

void ShowStorePreferences()
{
    std::printf("Steam program:      %s\n", Shown(CorStorePrefs::GetSteamExe()).c_str());
    std::printf("Source mods folder: %s\n", Shown(CorStorePrefs::GetSourceModsFolder()).c_str());
    int count = 0;
    char** users = CorStorePrefs::GetListOfUsers(&count);
    std::printf("Users:             ");
    for (int i = 0; i < count; ++i)
        std::printf(" %s", Shown(users[i]).c_str());
    delete[] users;
    std::printf("\n\n");

    for (const char* game : {"hl2", "hl2ep2", "portal", "portal2", "hl", "of", "bs"}) {
        std::printf("%-8s app id %-4d pak file %s\n", game, CorStorePrefs::GetAppIDForGame(game),
                    CorStorePrefs::RequiresPAKFileBuild(game) ? "yes" : "no");
        std::printf("         maps:        %s\n", Shown(GetMapsPathForGame(game)).c_str());
        std::string searchPath = Shown(CorStorePrefs::GetSearchPathForGame(game));
        const std::string indent = "\n                      ";
        for (size_t at = searchPath.find('\n'); at != std::string::npos; at = searchPath.find('\n', at + 1))
            searchPath.replace(at, 1, indent);
        std::printf("         search path: %s\n", searchPath.c_str());
    }
}

} // namespace

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "cordemo";
    RemoveTree(base);
    CreateFolder(base + "\\temp");
    CreateFolder(base + "\\appdata");
    SetEnvironmentVariableA("TEMP", (base + "\\temp").c_str());
    SetEnvironmentVariableA("appdata", (base + "\\appdata").c_str());

    std::printf("A throwaway Steam installation in %s\n\n", base.c_str());
    {
        SteamSandbox steam(base);
        ShowStorePreferences();
    }
    RemoveTree(base);
    return 0;
}
