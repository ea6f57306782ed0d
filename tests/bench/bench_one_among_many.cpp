// Side by side, medians of 5 runs each, on a Steam sandbox:
// - CorUninstall of a mod of 200 and of 2,000 files against deleting the
//   same tree in-process with the plain file calls (the floor);
// - cor install, cor play and cor uninstall of a 200-file mod beside 0 and
//   beside 1,000 other installations (500 of the same user, 500 of
//   another), as a person runs cor.exe;
// - cor maps of one map of a user Steam does not list, beside 0 and beside
//   1,000 other installations of that user.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "ZipWriter.h"
#include "corworks.h"

namespace {

// Must stay above zero, as Median reads an element of the list these runs fill. An odd count gives
// a true middle: with 5 runs, index 5 / 2 = 2 is the third of the sorted times.
constexpr int kRuns = 5;

// Runs the work once on the calling thread and returns elapsed wall time, so time spent waiting
// for a child process counts too. Work hands its results back through variables its lambda
// captures by reference.
template <typename Work>
double SecondsFor(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the list by value, so sorting leaves the caller's order alone. The list must not be empty;
// for an even count this would be the upper of the two middle values.
double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A Source mod of files files below its own folder, 100 to a folder, one
// of them a map.
std::string MakeMod(const std::string& folder, const std::string& name, int files)
{
    // gameinfo.txt is the first of the files, which is why the loop below starts at 1 and the
    // total comes to exactly the number asked for.
    std::vector<FixtureItem> items = {FixtureFile("BenchMod\\gameinfo.txt", "\"GameInfo\" { }")};
    for (int i = 1; i < files; ++i) {
        const std::string set = "\\set" + std::to_string(i / 100) + "\\";
        // The first file of each hundred becomes the map: for 200 files, i = 1 and i = 101 give
        // map0.bsp and map1.bsp, and the other 198 numbers give .vmt files in set0 and set1.
        items.push_back(i % 100 == 1 ? FixtureFile("BenchMod\\maps\\map" + std::to_string(i / 100) + ".bsp", "VBSP")
                                     : FixtureFile("BenchMod\\materials" + set + "t" + std::to_string(i) + ".vmt",
                                                   std::string(512, 'v')));
    }
    const std::string archive = folder + "\\" + name;
    WriteStoredZip(archive, items);
    return archive;
}

// The floor: every file and folder of the tree removed with the plain calls.
void DeleteTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Without this skip the recursion would enter the folder itself again through "." and
            // climb out of the tree through "..".
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        // The search is closed before the folder is removed, since an open search handle can keep
        // a folder from going away. The folder must also be empty by then, so its content goes
        // first, depth first.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

// Takes the installation's name, which here is the archive's file name with its extension. The
// user must be the one CompareUninstall installs for.
int Uninstall(const char* installed)
{
    CorInstallationOptions options = {};
    options.size = sizeof options;
    options.installed = installed;
    options.user = "gordon";
    return CorUninstall(&options);
}

void CompareUninstall(const std::string& downloads, const std::string& sourceMods, int files)
{
    const std::string name = "hl2-bench" + std::to_string(files) + ".zip";
    const std::string archive = MakeMod(downloads, name, files);
    std::vector<double> uninstalls, floors;
    for (int run = 0; run < kRuns; ++run) {
        InstallArchive(archive.c_str(), "gordon", nullptr, nullptr, nullptr);
        int status = -99;
        uninstalls.push_back(SecondsFor([&] { status = Uninstall(name.c_str()); }));
        if (status != COR_OK)
            std::printf("  CorUninstall: status %d\n", status);
        // Each measurement uses up the installed tree, so the mod is installed a second time for
        // the floor. Both installs stay outside the timed work.
        InstallArchive(archive.c_str(), "gordon", nullptr, nullptr, nullptr);
        const std::string target = sourceMods + "\\" + name;
        floors.push_back(SecondsFor([&] { DeleteTree(target); }));
        // DeleteTree took only the mod's own folder, so the library is still asked, untimed, to
        // end the installation before the next run installs the same name.
        Uninstall(name.c_str());
    }
    const double uninstall = Median(uninstalls);
    const double floor = Median(floors);
    std::printf("uninstall of %5d files: CorUninstall %7.3f s, in-process deletion %7.3f s, ratio %.2f\n", files,
                uninstall, floor, floor > 0 ? uninstall / floor : 0.0);
}

// Installations that name folders of their own, each with a marker and records.
void WriteOthers(const std::string& installed, const char* user, int count)
{
    const std::string userFolder = installed + "\\" + user;
    for (int i = 0; i < count; ++i) {
        // Numbers start at 0 for each user, so gordon and alyx can hold the same names in separate
        // user folders. A second call for one user would write to the same paths again instead of
        // adding more.
        const std::string folder = userFolder + "\\other-pack" + std::to_string(i) + ".7z";
        WriteTextFile(folder + "\\Corvan\\hl2.mod", "");
        WriteTextFile(folder + "\\Files", "C:\\Steam\\steamapps\\sourcemods\\other-pack" + std::to_string(i) +
                                              ".7z\r\n" + std::string(17, ' ') + "\r\n0\r\n\r\n\r\n");
    }
}

std::string CorProgram()
{
    // Goes up one folder from the benchmark's own: run from C:\build\bench, it gives
    // C:\build\cor\cor.exe.
    const std::string bin = ThisProgramFolder();
    return bin.substr(0, bin.find_last_of('\\')) + "\\cor\\cor.exe";
}

struct CorTimes {
    double install, play, uninstall;
};

// Here installed is the installation's name, not the records folder that main calls by that word.
// The order within a run matters: play needs what install made, and uninstall clears the way for
// the next install. A failed command is printed, but its time still enters the median.
CorTimes TimeCor(const std::string& archive, const std::string& installed)
{
    std::vector<double> installs, plays, uninstalls;
    for (int run = 0; run < kRuns; ++run) {
        ProgramRun result;
        installs.push_back(SecondsFor([&] { result = RunProgram(CorProgram(), "install \"" + archive + "\" --user gordon"); }));
        if (result.status != 0)
            std::printf("  cor install: exit %d %s\n", result.status, result.errors.c_str());
        plays.push_back(SecondsFor([&] { result = RunProgram(CorProgram(), "play " + installed + " --user gordon"); }));
        if (result.status != 0)
            std::printf("  cor play: exit %d %s\n", result.status, result.errors.c_str());
        uninstalls.push_back(SecondsFor([&] { result = RunProgram(CorProgram(), "uninstall " + installed + " --user gordon"); }));
        if (result.status != 0)
            std::printf("  cor uninstall: exit %d %s\n", result.status, result.errors.c_str());
    }
    // The values fill CorTimes by position; all three are doubles, so a swapped pair would still
    // compile.
    return {Median(installs), Median(plays), Median(uninstalls)};
}

double TimeMapsOfUnlistedUser()
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        ProgramRun result;
        times.push_back(SecondsFor([&] { result = RunProgram(CorProgram(), "maps lighthouse --user barney"); }));
        if (result.status != 0)
            std::printf("  cor maps: exit %d %s\n", result.status, result.errors.c_str());
    }
    return Median(times);
}

} // namespace

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "bench_one_among_many";
    RemoveTree(base);
    CreateFolder(base + "\\temp");
    CreateFolder(base + "\\downloads");
    SetTestRunFolder(base);
    // Child processes inherit the environment, so these two settings must come before the first
    // cor.exe is started.
    SetEnvironmentVariableA("TEMP", (base + "\\temp").c_str());
    SetEnvironmentVariableA("appdata", base.c_str());
    {
        // The inner block ends the sandbox's life before RemoveTree deletes the folder it lives
        // in.
        SteamSandbox steam(base + "\\steam");
        for (const int files : {200, 2000})
            CompareUninstall(base + "\\downloads", steam.SourceModsFolder(), files);

        const std::string name = "hl2-cor200.zip";
        const std::string archive = MakeMod(base + "\\downloads", name, 200);
        // Lies below base because appdata was pointed there; the two must change together, or the
        // installations WriteOthers makes would land elsewhere.
        const std::string installed = base + "\\Corvan\\Installed";
        // Has to be timed before WriteOthers runs, as nothing removes the other installations
        // until the end.
        const CorTimes alone = TimeCor(archive, name);
        WriteOthers(installed, "gordon", 500);
        WriteOthers(installed, "alyx", 500);
        const CorTimes beside = TimeCor(archive, name);
        std::printf("cor of a 200-file mod      beside 0     beside 1,000   ratio\n");
        std::printf("  install               %8.3f s   %8.3f s   %6.2f\n", alone.install, beside.install,
                    beside.install / alone.install);
        std::printf("  play                  %8.3f s   %8.3f s   %6.2f\n", alone.play, beside.play,
                    beside.play / alone.play);
        std::printf("  uninstall             %8.3f s   %8.3f s   %6.2f\n", alone.uninstall, beside.uninstall,
                    beside.uninstall / alone.uninstall);

        const std::string map = base + "\\downloads\\lighthouse.bsp";
        WriteTextFile(map, "VBSP lighthouse");
        if (InstallBSP(map.c_str(), "barney", "hl2", nullptr, nullptr) != 0)
            std::printf("  InstallBSP of lighthouse.bsp for barney failed\n");
        // The 1,000 installations of gordon and alyx are still there for both readings, so "beside
        // 0" here counts only barney's own others.
        const double mapsAlone = TimeMapsOfUnlistedUser();
        WriteOthers(installed, "barney", 1000);
        const double mapsBeside = TimeMapsOfUnlistedUser();
        std::printf("  maps, unlisted user   %8.3f s   %8.3f s   %6.2f\n", mapsAlone, mapsBeside,
                    mapsBeside / mapsAlone);
    }
    RemoveTree(base);
    return 0;
}
