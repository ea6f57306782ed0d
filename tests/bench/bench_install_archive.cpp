// Times InstallArchive on a loose map pack and on a mod of 200 entries each,
// on a pack shaped like a real community download (about 370 entries) and
// on a mod of 2,000 files in 100 folders, and beside each one extraction of
// the same archive by 7zr alone; medians of 3 rounds, each install on a
// clean target. Reports the processes an install starts (under Wine each
// start costs about a fifth of a second) and the commands its log shows.
// Run it with build/wine-run.sh build/bin/bench_install_archive.exe [loose]
// [mod] [community] [large] (all four without an argument).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "Cor7zArchive.h"
#include "ProcessStart.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "corworks.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Numbered(const char* format, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// 200 files at the top level: maps, sounds and materials, placed by type.
std::vector<FixtureItem> LoosePack()
{
    std::vector<FixtureItem> items;
    for (int i = 0; i < 100; ++i)
        items.push_back(FixtureFile(Numbered("map%03d.bsp", i), "VBSP"));
    for (int i = 0; i < 50; ++i)
        items.push_back(FixtureFile(Numbered("sound%03d.wav", i), "RIFF"));
    for (int i = 0; i < 50; ++i)
        items.push_back(FixtureFile(Numbered("texture%03d.vmt", i), "LightmappedGeneric"));
    return items;
}

// 200 entries: the folders MyMod, maps and materials, a gameinfo.txt, 100
// maps and 96 materials.
std::vector<FixtureItem> Mod()
{
    std::vector<FixtureItem> items = {FixtureFile("MyMod\\gameinfo.txt", "\"GameInfo\" { }")};
    for (int i = 0; i < 100; ++i)
        items.push_back(FixtureFile(Numbered("MyMod\\maps\\map%03d.bsp", i), "VBSP"));
    for (int i = 0; i < 96; ++i)
        items.push_back(FixtureFile(Numbered("MyMod\\materials\\texture%03d.vmt", i), "LightmappedGeneric"));
    return items;
}

// Shaped like a community map pack: 270 textures in 30 folders, 13 maps each
// with its .nav and .txt, 10 root configs, levelshots and bot scripts.
std::vector<FixtureItem> CommunityPack()
{
    std::vector<FixtureItem> items;
    for (int i = 0; i < 270; ++i)
        items.push_back(FixtureFile(Numbered("materials\\pack\\set%02d\\", i % 30) + Numbered("texture%03d.vtf", i), "VTF"));
    for (int map = 0; map < 13; ++map) {
        for (const char* extension : {".bsp", ".nav", ".txt"})
            items.push_back(FixtureFile(Numbered("maps\\dm_pack%02d", map) + extension, "map file"));
        items.push_back(FixtureFile(Numbered("materials\\vgui\\maps\\menu_thumb_dm_pack%02d.vtf", map), "VTF"));
        items.push_back(FixtureFile(Numbered("scripts\\bots\\dm_pack%02d.txt", map), "bots"));
    }
    for (int config = 0; config < 10; ++config)
        items.push_back(FixtureFile(Numbered("pack_maps_dm%02d.cfg", config), "exec"));
    return items;
}

// 2,000 files in 100 folders below the mod's folder: its gameinfo.txt, 20
// maps and 1,979 materials.
std::vector<FixtureItem> LargeMod()
{
    std::vector<FixtureItem> items = {FixtureFile("BigMod\\gameinfo.txt", "\"GameInfo\" { }")};
    for (int i = 0; i < 20; ++i)
        items.push_back(FixtureFile(Numbered("BigMod\\maps\\map%02d.bsp", i), "VBSP"));
    for (int i = 0; i < 1979; ++i)
        items.push_back(FixtureFile(Numbered("BigMod\\materials\\set%02d\\", i % 99) + Numbered("texture%04d.vmt", i),
                                    "LightmappedGeneric"));
    return items;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The commands of the install log, counted by program: "210 (7zr 2, mkdir 6, ...)".
std::string CountCommands(const std::string& logPath)
{
    const std::string log = ReadFileBytes(logPath);
    const std::string marker = "Running command: cmd /c ";
    std::map<std::string, int> byProgram;
    int total = 0;
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        ++byProgram[log.substr(start, log.find(' ', start) - start)];
        ++total;
    }
    std::string counted = std::to_string(total) + " (";
    for (const auto& program : byProgram)
        counted += program.first + " " + std::to_string(program.second) + ", ";
    return counted.substr(0, counted.size() - 2) + ")";
}

void Measure(const std::string& base, const char* label, const std::string& name, const std::vector<FixtureItem>& items)
{
    const std::string archive = base + "\\downloads\\" + name;
    if (MakeFixtureArchive(archive, "7zr", items) != 0) {
        std::printf("%s: the archive could not be made\n", label);
        return;
    }

    constexpr int kRounds = 3;
    std::vector<double> plain;
    std::vector<double> install;
    int result = 0;
    unsigned long processes = 0;
    const std::string logPath = base + "\\" + name + ".log";
    for (int round = 0; round < kRounds; ++round) {
        // 7zr alone, its output into a file (into a pipe or nul it runs slower).
        const std::string out = base + "\\plain-extract";
        auto start = std::chrono::steady_clock::now();
        RunProgramIn(base, "cmd /c 7zr.exe x -y -o\"" + out + "\" \"" + archive + "\" > plain-extract.txt");
        plain.push_back(SecondsSince(start));
        RemoveTree(out);

        FILE* log = std::fopen(logPath.c_str(), "w");
        SetCorInstallLogFilePtr(log);
        const unsigned long startsBefore = StartedProcessCount();
        start = std::chrono::steady_clock::now();
        result = InstallArchive(archive.c_str(), "gordon", nullptr, nullptr, nullptr);
        install.push_back(SecondsSince(start));
        processes = StartedProcessCount() - startsBefore;
        SetCorInstallLogFilePtr(nullptr);
        std::fclose(log);
        if (round + 1 < kRounds)
            UninstallArchive(name.c_str(), "gordon");
    }

    const double installMedian = Median(install);
    const double plainMedian = Median(plain);
    std::printf("%-10s %4zu entries: install %6.2f s (result %d); 7zr extraction alone %5.2f s; ratio %4.2f\n"
                "    processes started: %lu; commands: %s\n",
                label, Cor7zArchive(archive.c_str()).GetAllEntries().size(), installMedian, result, plainMedian,
                installMedian / plainMedian, processes, CountCommands(logPath).c_str());
    UninstallArchive(name.c_str(), "gordon");
}

} // namespace

int main(int argc, char** argv)
{
    // Labels given on the command line pick those archives alone.
    const auto picked = [&](const char* label) {
        return argc < 2 || std::find(argv + 1, argv + argc, std::string(label)) != argv + argc;
    };
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "bench-install-archive";
    RemoveTree(base);
    CreateFolder(base + "\\temp");
    CreateFolder(base + "\\appdata");
    SetEnvironmentVariableA("TEMP", (base + "\\temp").c_str());
    SetEnvironmentVariableA("appdata", (base + "\\appdata").c_str());
    {
        SteamSandbox steam(base);
        if (picked("loose"))
            Measure(base, "loose pack", "hl1-pack.7z", LoosePack());
        if (picked("mod"))
            Measure(base, "mod", "hl2-mod.7z", Mod());
        if (picked("community"))
            Measure(base, "community", "hl2-community.7z", CommunityPack());
        if (picked("large"))
            Measure(base, "large mod", "hl2-bigmod.7z", LargeMod());
    }
    RemoveTree(base);
    return 0;
}
