// Uninstalls a map pack of 200 maps, each with its node graph and two sound
// caches: 800 files, deleted by a few del lines that the call waits for.
// Reports the time until UninstallArchive returns, the time until every file
// is gone, and the most command interpreters seen running at the same time.
#include <windows.h>
#include <tlhelp32.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SteamSandbox.h"
#include "TestFiles.h"
#include "corworks.h"

namespace {

constexpr int kDefaultMaps = 200;

// Counts by program name in a snapshot of the whole system, whoever started the interpreters. A
// snapshot that fails counts as none running.
int RunningCommandInterpreters()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless dwSize holds the size of the structure.
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        count += lstrcmpiA(entry.szExeFile, "cmd.exe") == 0;
    CloseHandle(snapshot);
    return count;
}

size_t CountExisting(const std::vector<std::string>& paths)
{
    size_t count = 0;
    for (const std::string& path : paths)
        count += PathExists(path);
    return count;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int maps = argc > 1 ? std::atoi(argv[1]) : kDefaultMaps;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "bench_uninstall";
    RemoveTree(base);
    CreateFolder(base + "\\temp");
    // The base path is settled before TEMP is redirected into it. appdata points at base because
    // the installation below is laid out under Corvan\Installed there.
    SetEnvironmentVariableA("TEMP", (base + "\\temp").c_str());
    SetEnvironmentVariableA("appdata", base.c_str());
    std::vector<std::string> files;
    {
        // Lives only in this block, so the sandbox is gone before the tree it was built on is
        // removed.
        SteamSandbox steam(base);
        const std::string mapsFolder = SteamSandbox::GameFolder(steam.Root(), "Half-Life 2") + "\\hl2\\maps";
        // The first record has an empty path line. Like the map records it is five lines long,
        // with 17 spaces as its second line and 0 as its third.
        std::string records = std::string("\r\n") + std::string(17, ' ') + "\r\n0\r\n\r\n\r\n";
        for (int i = 0; i < maps; ++i) {
            const std::string map = "dm_bench" + std::to_string(i);
            // Only the .bsp gets a record below; the graph and the two caches have none, so the
            // uninstall must find them by way of the map. 200 maps give 800 files and 201 records.
            for (const std::string& file : {map + ".bsp", "graphs\\" + map + ".ain", "soundcache\\" + map + ".cache",
                                            "soundcache\\" + map + ".manifest"}) {
                files.push_back(mapsFolder + "\\" + file);
                WriteTextFile(files.back(), std::string(4096, 'm'));
            }
            records += mapsFolder + "\\" + map + ".bsp\r\n" + std::string(17, ' ') + "\r\n0\r\n\r\n\r\n";
        }
        const std::string archiveFolder = base + "\\Corvan\\Installed\\gordon\\bench-pack.zip";
        WriteTextFile(archiveFolder + "\\Corvan\\hl2.map_pack", "");
        WriteTextFile(archiveFolder + "\\Files", records);
        // The archive's own folder is awaited like the files; the report takes it off again with
        // size() - 1.
        files.push_back(archiveFolder);

        const auto start = std::chrono::steady_clock::now();
        const int result = UninstallArchive("bench-pack.zip", "gordon");
        const double returned = SecondsSince(start);
        int peak = 0;
        // Polls until nothing is left or 600 seconds have passed since the start. Sampling begins
        // after the call has returned, so peak covers only interpreters still running then and
        // stays 0 if everything is already gone.
        while (CountExisting(files) > 0 && SecondsSince(start) < 600) {
            const int running = RunningCommandInterpreters();
            peak = running > peak ? running : peak;
            Sleep(5);
        }
        const double gone = SecondsSince(start);
        std::printf("maps %d, files %zu, result %d\n", maps, files.size() - 1, result);
        std::printf("call returned after   %8.3f s\n", returned);
        std::printf("every file gone after %8.3f s (%zu left)\n", gone, CountExisting(files));
        for (const std::string& path : files)
            if (PathExists(path))
                std::printf("  left: %s\n", path.c_str());
        std::printf("peak cmd.exe running  %8d\n", peak);
    }
    // The interpreters may still be closing: let them end before the tree goes.
    while (RunningCommandInterpreters() > 0)
        Sleep(50);
    RemoveTree(base);
    return 0;
}
