// Times InstallArchive and UninstallArchive on archives laid out as mods,
// proper bundles and loose packs of 200, 2,000 and 20,000 small files (in
// folders of 100), and on a pack shaped like a real community download,
// beside the floor: one listing and one extraction of the same archive by
// 7zr (started through cmd, and started directly with the technical
// listing, as the library does), and one "cmd /c rmdir /S /Q" of the
// extracted tree. Medians of 3
// rounds, each install on a clean target. Reports the processes an install
// starts (under Wine each start costs about a fifth of a second) and the
// commands its log shows. Run it with
// build/wine-run.sh build/bin/bench_install_archive.exe [label...]
// (labels: mod-200 mod-2000 mod-20000 bundle-200 ... loose-20000 community;
// without one, every archive but those of 20,000 files).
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
#include "ProgramPaths.h"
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

// files small files below root: one map per 100, the rest in folders of 100
// of the given content folders in turn.
void AddContent(std::vector<FixtureItem>& items, const std::string& root, int files,
                const std::vector<std::pair<std::string, std::string>>& folders)
{
    for (int i = 0; i < files; ++i) {
        if (i % 100 == 0) {
            items.push_back(FixtureFile(root + Numbered("maps\\map%04d.bsp", i / 100), "VBSP"));
            continue;
        }
        const auto& folder = folders[(i / 100) % folders.size()];
        items.push_back(FixtureFile(root + folder.first + Numbered("\\set%03d\\", i / 100) +
                                        Numbered("f%05d", i) + folder.second, "content"));
    }
}

const std::vector<std::pair<std::string, std::string>> kContentFolders = {
    {"materials", ".vmt"}, {"sound", ".wav"}, {"models", ".mdl"}};

// A mod: its gameinfo.txt and content below its own folder.
std::vector<FixtureItem> Mod(int files)
{
    std::vector<FixtureItem> items = {FixtureFile("MyMod\\gameinfo.txt", "\"GameInfo\" { }")};
    AddContent(items, "MyMod\\", files - 1, kContentFolders);
    return items;
}

// A proper bundle: the content folders at the top level.
std::vector<FixtureItem> Bundle(int files)
{
    std::vector<FixtureItem> items;
    AddContent(items, "", files, kContentFolders);
    return items;
}

// A loose pack from two roots: the maps in one, the rest in the other.
std::vector<FixtureItem> LoosePack(int files)
{
    std::vector<FixtureItem> items = {FixtureFile("pack\\readme.txt", "read me")};
    for (int i = 0; i < files / 100; ++i)
        items.push_back(FixtureFile(Numbered("pack\\maps\\map%04d.bsp", i), "VBSP"));
    const int rest = files - 1 - files / 100;
    for (int i = 0; i < rest; ++i) {
        const auto& folder = kContentFolders[(i / 100) % kContentFolders.size()];
        items.push_back(FixtureFile("extras\\" + folder.first + Numbered("\\set%03d\\", i / 100) +
                                        Numbered("f%05d", i) + folder.second, "content"));
    }
    return items;
}

// Shaped like a community map pack: 270 textures in 30 folders, 13 maps each
// with its node graph, .nav and .txt, 10 root configs, levelshots and bot scripts.
std::vector<FixtureItem> CommunityPack()
{
    std::vector<FixtureItem> items;
    for (int i = 0; i < 270; ++i)
        items.push_back(FixtureFile(Numbered("materials\\pack\\set%02d\\", i % 30) + Numbered("texture%03d.vtf", i), "VTF"));
    for (int map = 0; map < 13; ++map) {
        for (const char* extension : {".bsp", ".nav", ".txt"})
            items.push_back(FixtureFile(Numbered("maps\\dm_pack%02d", map) + extension, "map file"));
        items.push_back(FixtureFile(Numbered("maps\\graphs\\dm_pack%02d.ain", map), "graph"));
        items.push_back(FixtureFile(Numbered("materials\\vgui\\maps\\menu_thumb_dm_pack%02d.vtf", map), "VTF"));
        items.push_back(FixtureFile(Numbered("scripts\\bots\\dm_pack%02d.txt", map), "bots"));
    }
    for (int config = 0; config < 10; ++config)
        items.push_back(FixtureFile(Numbered("pack_maps_dm%02d.cfg", config), "exec"));
    return items;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The program of a logged command line: cmd's command, or the file name of
// a program started directly ("\"C:\\tools\\7zr.exe\" x ..." is 7zr.exe).
std::string ProgramOf(const std::string& line)
{
    const std::string viaCmd = "cmd /c ";
    if (line.compare(0, viaCmd.size(), viaCmd) == 0)
        return "cmd " + line.substr(viaCmd.size(), line.find(' ', viaCmd.size()) - viaCmd.size());
    const std::string program = line.substr(0, line.find("\" ", 1));
    return program.substr(program.find_last_of('\\') + 1);
}

// The commands of the install log, counted by program:
// "5 (7zr.exe 2, cmd mkdir 1, ...)".
std::string CountCommands(const std::string& logPath)
{
    const std::string log = ReadFileBytes(logPath);
    const std::string marker = "Running command: ";
    std::map<std::string, int> byProgram;
    int total = 0;
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        ++byProgram[ProgramOf(log.substr(start, log.find('\n', start) - start))];
        ++total;
    }
    std::string counted = std::to_string(total) + " (";
    for (const auto& program : byProgram)
        counted += program.first + " " + std::to_string(program.second) + ", ";
    return counted.substr(0, counted.size() - 2) + ")";
}

void Measure(const std::string& base, const std::string& label, const std::string& name,
             const std::vector<FixtureItem>& items)
{
    const std::string archive = base + "\\downloads\\" + name;
    if (MakeFixtureArchive(archive, "7zr", items) != 0) {
        std::printf("%s: the archive could not be made\n", label.c_str());
        return;
    }

    constexpr int kRounds = 3;
    std::vector<double> floor;
    std::vector<double> directFloor;
    std::vector<double> removalFloor;
    std::vector<double> install;
    std::vector<double> uninstall;
    int result = 0;
    int removed = 0;
    unsigned long processes = 0;
    const std::string logPath = base + "\\" + name + ".log";
    for (int round = 0; round < kRounds; ++round) {
        // 7zr alone, its output into a file (into a pipe or nul it runs slower).
        const std::string out = base + "\\plain-extract";
        auto start = std::chrono::steady_clock::now();
        RunProgramIn(base, "cmd /c 7zr.exe l \"" + archive + "\" > plain-list.txt");
        RunProgramIn(base, "cmd /c 7zr.exe x -y -o\"" + out + "\" \"" + archive + "\" > plain-extract.txt");
        floor.push_back(SecondsSince(start));
        RunProgramIn(base, "cmd /c rmdir /S /Q \"" + out + "\"");
        const std::string sevenZip = HelperProgramPath("7zr.exe");
        start = std::chrono::steady_clock::now();
        RunProgramLine(ProgramCommandLine(sevenZip).Add("l").Add("-slt").Add(archive), {base + "\\direct-list.txt", "", ""});
        RunProgramLine(ProgramCommandLine(sevenZip).Add("x").Add("-y").Add("-o" + out).Add(archive),
                       {base + "\\direct-extract.txt", "", ""});
        directFloor.push_back(SecondsSince(start));
        start = std::chrono::steady_clock::now();
        RunProgramIn(base, "cmd /c rmdir /S /Q \"" + out + "\"");
        removalFloor.push_back(SecondsSince(start));

        FILE* log = std::fopen(logPath.c_str(), "w");
        SetCorInstallLogFilePtr(log);
        const unsigned long startsBefore = StartedProcessCount();
        start = std::chrono::steady_clock::now();
        result = InstallArchive(archive.c_str(), "gordon", nullptr, nullptr, nullptr);
        install.push_back(SecondsSince(start));
        processes = StartedProcessCount() - startsBefore;
        SetCorInstallLogFilePtr(nullptr);
        std::fclose(log);
        start = std::chrono::steady_clock::now();
        removed = UninstallArchive(name.c_str(), "gordon");
        uninstall.push_back(SecondsSince(start));
    }

    const double installMedian = Median(install);
    const double floorMedian = Median(directFloor);
    std::printf("%-12s %5zu entries: install %6.2f s (result %d); 7zr l + x through cmd %6.2f s, "
                "l -slt + x direct %6.2f s; ratio %4.2f; processes %lu; commands %s\n"
                "%-12s uninstall %6.2f s (result %d); rmdir /S /Q %6.2f s; ratio %4.2f\n",
                label.c_str(), Cor7zArchive(archive.c_str()).GetAllEntries().size(), installMedian, result, Median(floor), floorMedian,
                installMedian / floorMedian, processes, CountCommands(logPath).c_str(), "", Median(uninstall), removed,
                Median(removalFloor), Median(uninstall) / Median(removalFloor));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Labels given on the command line pick those archives alone.
    const auto picked = [&](const std::string& label) {
        if (argc < 2)
            return label.find("20000") == std::string::npos;
        return std::find(argv + 1, argv + argc, label) != argv + argc;
    };
    const std::string base = UseFreshBenchFolder("bench-install-archive");
    {
        SteamSandbox steam(base);
        const std::pair<const char*, std::vector<FixtureItem> (*)(int)> layouts[] = {
            {"mod", Mod}, {"bundle", Bundle}, {"loose", LoosePack}};
        const char* prefixes[] = {"hl2-", "hl1-", "hl1-"};
        for (const int files : {200, 2000, 20000}) {
            for (size_t layout = 0; layout < 3; ++layout) {
                const std::string label = std::string(layouts[layout].first) + "-" + std::to_string(files);
                if (picked(label))
                    Measure(base, label, prefixes[layout] + label + ".7z", layouts[layout].second(files));
            }
        }
        if (picked("community"))
            Measure(base, "community", "hl2-community.7z", CommunityPack());
    }
    RemoveTree(base);
    return 0;
}
