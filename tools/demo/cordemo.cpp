// Demonstration: builds a throwaway Steam installation and shows what the
// library finds in it.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "CorOSServices.h"
#include "CorStorePrefs.h"
#include "LoopbackHttpServer.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TreeSnapshot.h"
#include "corworks.h"

namespace {

// Strings of storeprefs are released with delete[], those of corworks with
// FreeCorInstalledFile.
std::string ShownStorePrefs(char* text)
{
    std::string shown = text ? text : "(none)";
    delete[] text;
    return shown;
}

std::string Shown(char* text)
{
    std::string shown = text ? text : "(none)";
    FreeCorInstalledFile(reinterpret_cast<void**>(&text));
    return shown;
}

void ShowStorePreferences()
{
    std::printf("Steam program:      %s\n", ShownStorePrefs(CorStorePrefs::GetSteamExe()).c_str());
    std::printf("Source mods folder: %s\n", ShownStorePrefs(CorStorePrefs::GetSourceModsFolder()).c_str());
    int count = 0;
    char** users = CorStorePrefs::GetListOfUsers(&count);
    std::printf("Users:             ");
    for (int i = 0; i < count; ++i)
        std::printf(" %s", ShownStorePrefs(users[i]).c_str());
    delete[] users;
    std::printf("\n\n");

    for (const char* game : {"hl2", "hl2ep2", "portal", "portal2", "hl", "of", "bs"}) {
        std::printf("%-8s app id %-4d pak file %s\n", game, CorStorePrefs::GetAppIDForGame(game),
                    CorStorePrefs::RequiresPAKFileBuild(game) ? "yes" : "no");
        std::printf("         maps:        %s\n", Shown(GetMapsPathForGame(game)).c_str());
        std::string searchPath = ShownStorePrefs(CorStorePrefs::GetSearchPathForGame(game));
        const std::string indent = "\n                      ";
        for (size_t at = searchPath.find('\n'); at != std::string::npos; at = searchPath.find('\n', at + 1))
            searchPath.replace(at, 1, indent);
        std::printf("         search path: %s\n", searchPath.c_str());
    }
}

// The demonstration installs for the user "common": launching looks up an
// installation's folder in that user's records.
const char kUser[] = "common";

void ShowInstallProgress(InstallProgress* progress)
{
    std::printf(" %d", progress->percent);
}

// A sample map fetched with DownloadFile from a web server inside this
// program; returns the downloaded file.
std::string ShowDownload(const std::string& base)
{
    LoopbackHttpServer server;
    HttpResource sample;
    sample.path = "/maps/my-first-map.bsp";
    sample.content = "VBSP";
    sample.size = 256 * 1024;
    server.Serve(sample);
    const std::string url = server.Url(sample.path);
    const std::string target = base + "\\downloads\\my-first-map.bsp";
    CreateFolder(base + "\\downloads");
    std::printf("\nDownloading %s\n  to %s\n  progress:", url.c_str(), target.c_str());
    const int result = DownloadFile(url.c_str(), target.c_str(), ShowInstallProgress, 0);
    std::printf("\n  result: %d, %zu bytes on disk\n", result, ReadFileBytes(target).size());
    return target;
}

// A single map installed as a mod folder of its own beside Half-Life 2.
void ShowSingleMapInstall(const std::string& map)
{
    std::printf("\nInstalling %s for hl2 as user %s\n  progress:", map.c_str(), kUser);
    InstallProgress progress = {0, 0};
    const int result = InstallBSP(map.c_str(), kUser, "hl2", ShowInstallProgress, &progress);
    std::printf("\n  result: %d\n", result);

    std::string mod = Shown(GetMapsPathForGame("hl2"));
    mod = mod.substr(0, mod.rfind('\\'));
    mod = mod.substr(0, mod.rfind('\\')) + "\\my-first-map";
    for (const char* file : {"maps\\my-first-map.bsp", "gameinfo.txt", "resource\\ClientScheme.res"}) {
        const std::string path = mod + "\\" + file;
        std::printf("  %s: %s\n", PathExists(path) ? "written" : "missing", path.c_str());
    }
    std::printf("  gameinfo.txt:\n%s", ReadFileBytes(mod + "\\gameinfo.txt").c_str());
}

// Every file below folder, with its size.
void ShowPlacedFiles(const std::string& folder)
{
    for (const auto& item : TakeTreeSnapshot(folder))
        if (item.second != "folder")
            std::printf("    %s (%s)\n", item.first.substr(folder.size() + 1).c_str(),
                        item.second.substr(0, item.second.find(',')).c_str());
}

// An archive made with 7zr, installed: what landed where, and the
// records of the installation.
void ShowArchiveInstall(const std::string& base, const char* description, const std::string& name,
                        const std::vector<FixtureItem>& items, const std::string& target)
{
    const std::string archive = base + "\\downloads\\" + name;
    MakeFixtureArchive(archive, "7zr", items);
    std::printf("\nInstalling %s (%s) as user %s\n  progress:", archive.c_str(), description, kUser);
    InstallProgress progress = {0, 0};
    const int result = InstallArchive(archive.c_str(), kUser, nullptr, ShowInstallProgress, &progress);
    std::printf("\n  result: %d\n  placed in %s:\n", result, target.c_str());
    ShowPlacedFiles(target);
    char** lines = nullptr;
    const int count = GetLinesForInstalledArchiveFromFile(name.c_str(), &lines, nullptr, nullptr, kUser);
    std::printf("  records (path lines):\n");
    for (int i = 0; i + 4 < count; i += 5)
        std::printf("    %s\n", lines[i]);
    for (int i = 0; i <= count && lines; ++i)
        FreeCorInstalledFile(reinterpret_cast<void**>(&lines[i]));
    FreeCorInstalledFile(reinterpret_cast<void**>(&lines));
}

void ShowArchiveInstalls(const std::string& base)
{
    std::string halfLife = Shown(GetMapsPathForGame("hl"));
    halfLife = halfLife.substr(0, halfLife.rfind('\\'));
    halfLife = halfLife.substr(0, halfLife.rfind('\\'));
    ShowArchiveInstall(base, "a loose map pack for Half-Life", "hl1-crossfire-pack.7z",
                       {FixtureFile("crossfire2.bsp", "VBSP"), FixtureFile("crossfire3.bsp", "VBSP"),
                        FixtureFile("crossfire.wad", "WAD3"), FixtureFile("sounds\\alarm.wav", "RIFF"),
                        FixtureFile("readme.txt", "Two new crossfire maps.")},
                       halfLife + "\\hl1-crossfire-pack.7z");
    ShowArchiveInstall(base, "a Source mod for Half-Life 2", "hl2-sp-lighthouse.7z",
                       {FixtureFile("Lighthouse\\GameInfo.txt",
                                    "\"GameInfo\"\n{\n\tgame \"Lighthouse\"\n\tFileSystem\n\t{\n\t\tSteamAppId 220\n"
                                    "\t\tSearchPaths\n\t\t{\n\t\t\tGame |gameinfo_path|.\n\t\t}\n\t}\n}\n"),
                        FixtureFile("Lighthouse\\maps\\lighthouse01.bsp", "VBSP"),
                        FixtureFile("Lighthouse\\maps\\graphs\\lighthouse01.ain", "AIN"),
                        FixtureFile("Lighthouse\\materials\\lighthouse\\lamp.vmt", "LightmappedGeneric")},
                       ShownStorePrefs(CorStorePrefs::GetSourceModsFolder()) + "\\hl2-sp-lighthouse.7z");
}

// The first map of an installation without its ".bsp", or "" when it has none.
std::string FirstMapOf(const char* installedName, const char* user)
{
    InstalledMapRecord* maps = nullptr;
    const int count = GetListOfMapsForArchive(user, installedName, &maps);
    std::string first;
    for (int i = 0; i < count; ++i) {
        const std::string name = maps[i].mapName ? maps[i].mapName : "";
        if (first.empty() && name.size() > 4 && name.compare(name.size() - 4, 4, ".bsp") == 0)
            first = name.substr(0, name.size() - 4);
        FreeCorInstalledFile(reinterpret_cast<void**>(&maps[i].mapName));
    }
    FreeCorInstalledFile(reinterpret_cast<void**>(&maps));
    return first;
}

// Starts an installation through Steam and shows what the sandbox's stand-in
// for the Steam client received.
void ShowPlay(const SteamSandbox& steam, const char* installedName, const char* user)
{
    char* gameName = nullptr;
    char installed[17] = "?";
    const int type = GetArchiveTypeFromInstalledName(installedName, &gameName, installed, user);
    const std::string game = Shown(gameName);
    std::printf("\n%s: mod type %d for %s, installed %s\n", installedName, type, game.c_str(), installed);

    const std::string map = FirstMapOf(installedName, user);
    const size_t before = ReadFileBytes(steam.SteamCommandLog()).size();
    const int started =
        RunMapOrModForGame(game.c_str(), map.empty() ? nullptr : map.c_str(), installedName, type, nullptr);
    std::printf("  play: %d\n", started);
    WaitUntil([&] { return ReadFileBytes(steam.SteamCommandLog()).find('\n', before) != std::string::npos; }, 10000);
    std::printf("  Steam got: %s", ReadFileBytes(steam.SteamCommandLog()).substr(before).c_str());
}

// Uninstalls, then waits for the folder the installation filled (the first
// line of its records) and its archive folder to go.
void ShowUninstall(const char* installedName, const char* user)
{
    char** lines = nullptr;
    char* archiveFolder = nullptr;
    GetLinesForInstalledArchiveFromFile(installedName, &lines, &archiveFolder, nullptr, user);
    const std::string installedFolder = lines && lines[0] ? lines[0] : "";
    for (char** line = lines; line && *line; ++line)
        FreeCorInstalledFile(reinterpret_cast<void**>(line));
    FreeCorInstalledFile(reinterpret_cast<void**>(&lines));

    std::printf("  uninstall: %d\n", UninstallArchive(installedName, user));
    for (const std::string& folder : {installedFolder, Shown(archiveFolder)}) {
        const bool gone = WaitUntil([&] { return !PathExists(folder); }, 30000);
        std::printf("  %s: %s\n", gone ? "removed" : "still there", folder.c_str());
    }
}

// Plays each installation of user, then removes it.
void ShowPlayAndUninstall(const SteamSandbox& steam, const char* user, const std::vector<std::string>& installedNames)
{
    for (const std::string& installedName : installedNames) {
        ShowPlay(steam, installedName.c_str(), user);
        ShowUninstall(installedName.c_str(), user);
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
        ShowSingleMapInstall(ShowDownload(base));
        ShowArchiveInstalls(base);
        ShowPlayAndUninstall(steam, kUser, {"my-first-map", "hl1-crossfire-pack.7z", "hl2-sp-lighthouse.7z"});
    }
    RemoveTree(base);
    return 0;
}
