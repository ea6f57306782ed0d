// Demonstration of cor.exe: builds a throwaway Steam installation, serves a
// sample map pack from a web server on 127.0.0.1, and runs cor.exe through
// a user's whole round: look at Steam, download, inspect, install, list the
// maps, rate one, play it, verify, uninstall. Then a Source mod: inspected,
// installed with its GameInfo.txt upgraded, started as its own game folder;
// a deleted map caught by verify; and last the time of one install beside
// one 7zr extraction of the same archive. With --keep the sandbox stays,
// registered as the Steam of the Wine prefix, for trying further commands.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "FileDigest.h"
#include "LoopbackHttpServer.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"

namespace {

// cor.exe lives in cor\ of the build, beside bin\ that holds this program.
std::string CorProgram()
{
    const std::string bin = ThisProgramFolder();
    return bin.substr(0, bin.find_last_of('\\')) + "\\cor\\cor.exe";
}

// Runs "cor <arguments>" on this console, so that its progress bar shows,
// after echoing the command as a user would type it.
void Cor(const std::string& arguments)
{
    std::printf("\n> cor %s\n", arguments.c_str());
    std::fflush(stdout);
    const std::string program = CorProgram();
    std::string commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::printf("cannot start %s\n", program.c_str());
        return;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (status != 0)
        std::printf("(exit status %lu)\n", status);
}

// Two maps for Half-Life with a texture file and a read-me, loose in the
// archive: a map pack.
std::string MakeSampleMapPack(const std::string& base)
{
    const std::string archive = base + "\\published\\hl1-crossfire-pack.7z";
    MakeFixtureArchive(archive, "7zr",
                       {FixtureFile("crossfire2.bsp", std::string(3 << 20, 'M')),
                        FixtureFile("crossfire3.bsp", std::string(2 << 20, 'N')),
                        FixtureFile("crossfire.wad", "WAD3"), FixtureFile("readme.txt", "Two new crossfire maps.")});
    return archive;
}

// A Source mod for Half-Life 2 as mods were made before SteamPipe: its
// GameInfo.txt names no search paths of the base game.
std::string MakeSampleMod(const std::string& base)
{
    const std::string archive = base + "\\downloads\\hl2-lighthouse.7z";
    MakeFixtureArchive(archive, "7zr",
                       {FixtureFile("Lighthouse\\GameInfo.txt", "\"GameInfo\"\n{\n\tgame \"Lighthouse\"\n\tFileSystem\n\t{\n"
                                                                "\t\tSteamAppId 215\n\t\tSearchPaths\n\t\t{\n"
                                                                "\t\t\tGame |gameinfo_path|.\n\t\t}\n\t}\n}\n"),
                        FixtureFile("Lighthouse\\maps\\lighthouse01.bsp", std::string(1 << 20, 'L')),
                        FixtureFile("Lighthouse\\materials\\lamp.vmt", "LightmappedGeneric"),
                        FixtureFile("Lighthouse\\cfg\\lighthouse.cfg", "sv_cheats 0")});
    return archive;
}

// The folder an installation of user gordon filled: the first line of its records.
std::string TargetOf(const std::string& base, const std::string& installedName)
{
    const std::string records =
        ReadFileBytes(base + "\\appdata\\Corvan\\Installed\\gordon\\" + installedName + "\\Files");
    return records.substr(0, records.find("\r\n"));
}

double SecondsOf(const std::function<void()>& action)
{
    const ULONGLONG start = GetTickCount64();
    action();
    return (GetTickCount64() - start) / 1000.0;
}

void ShowHowToGoOn(const std::string& base)
{
    std::printf("\nThe sandbox stays in %s, registered as the Steam of this Wine prefix.\n"
                "Go on from the work tree, for example:\n"
                "  scripts/cor.sh steam\n"
                "  scripts/cor.sh install '%s\\downloads\\hl1-crossfire-pack.7z'\n"
                "  scripts/cor.sh list\n"
                "scripts/main.sh without --keep removes it again.\n",
                base.c_str(), base.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const bool keep = argc > 1 && std::strcmp(argv[1], "--keep") == 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "cordemo";
    RemoveTree(base);
    CreateFolder(base + "\\temp");
    CreateFolder(base + "\\appdata");
    CreateFolder(base + "\\downloads");
    // cor.exe inherits them: its records and scratch files stay in the sandbox.
    SetEnvironmentVariableA("TEMP", (base + "\\temp").c_str());
    SetEnvironmentVariableA("appdata", (base + "\\appdata").c_str());
    SetEnvironmentVariableA("LOCALAPPDATA", (base + "\\appdata").c_str());
    std::printf("A throwaway Steam installation in %s\n", base.c_str());
    {
        auto steam = std::make_unique<SteamSandbox>(base);
        LoopbackHttpServer server;
        HttpResource pack;
        pack.path = "/maps/hl1-crossfire-pack.7z";
        pack.content = ReadFileBytes(MakeSampleMapPack(base));
        pack.size = static_cast<long long>(pack.content.size());
        server.Serve(pack);
        const std::string download = base + "\\downloads\\hl1-crossfire-pack.7z";

        Cor("steam");
        Cor("download " + server.Url(pack.path) + " \"" + download + "\"");
        Cor("inspect \"" + download + "\"");
        Cor("install \"" + download + "\"");
        Cor("list");
        Cor("maps hl1-crossfire-pack.7z");
        Cor("rate hl1-crossfire-pack.7z crossfire3 200");
        Cor("play hl1-crossfire-pack.7z --map crossfire3");
        Cor("played hl1-crossfire-pack.7z crossfire3");
        Cor("maps hl1-crossfire-pack.7z --json");
        WaitUntil([&] { return !ReadFileBytes(steam->SteamCommandLog()).empty(); }, 10000);
        std::printf("\nThe Steam stand-in got: %s", ReadFileBytes(steam->SteamCommandLog()).c_str());
        Cor("verify hl1-crossfire-pack.7z");
        std::printf("\nA map of the pack is deleted by hand:\n");
        DeleteFileA((TargetOf(base, "hl1-crossfire-pack.7z") + "\\maps\\crossfire3.bsp").c_str());
        Cor("verify hl1-crossfire-pack.7z");
        Cor("uninstall hl1-crossfire-pack.7z");
        Cor("list");

        const std::string mod = MakeSampleMod(base);
        const std::string modFolder = steam->SourceModsFolder() + "\\hl2-lighthouse.7z";
        Cor("inspect \"" + mod + "\"");
        Cor("install \"" + mod + "\"");
        std::printf("\nIts GameInfo.txt after the upgrade:\n%s", ReadFileBytes(modFolder + "\\gameinfo.txt").c_str());
        const size_t seen = ReadFileBytes(steam->SteamCommandLog()).size();
        Cor("play hl2-lighthouse.7z");
        WaitUntil([&] { return ReadFileBytes(steam->SteamCommandLog()).size() > seen; }, 10000);
        std::printf("\nThe Steam stand-in got: %s", ReadFileBytes(steam->SteamCommandLog()).substr(seen).c_str());
        Cor("uninstall hl2-lighthouse.7z");

        std::printf("\nStraight from the web server, checked against the SHA-256 its page gives:\n");
        Cor("install " + server.Url(pack.path) + " --sha256 " + FileSha256(download));
        Cor("uninstall hl1-crossfire-pack.7z");
        std::printf("\nA download cut off half-way:\n");
        const std::string cut = base + "\\downloads\\hl1-cut-pack.7z";
        WriteTextFile(cut, pack.content.substr(0, pack.content.size() / 2));
        Cor("install \"" + cut + "\"");

        const double install = SecondsOf([&] { Cor("install \"" + download + "\""); });
        const double extraction = SecondsOf([&] {
            RunProgramIn(base, "cmd /c 7zr.exe x -y -o\"" + base + "\\temp\\extracted\" \"" + download + "\" > nul");
        });
        std::printf("\nThe install of hl1-crossfire-pack.7z took %.2f s; one 7zr extraction of it %.2f s.\n", install,
                    extraction);
        Cor("uninstall hl1-crossfire-pack.7z");
        if (keep) {
            // Its destructor would take the registry values that point at it.
            steam.release();
            ShowHowToGoOn(base);
            return 0;
        }
    }
    RemoveTree(base);
    return 0;
}
