// Lists a user with 1,000 installations (or the count given): the listing
// itself, the type, game and date of every installation as cor list asks for
// them, the processes both started, and the whole of "cor list --json" as a
// person runs it (cor.exe from cor\ of the build, on a Steam sandbox).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProcessStart.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "corworks.h"

namespace {

constexpr int kDefaultInstallations = 1000;

// Every mod type in turn, with the game its archive name's prefix gives.
const char* const kMarkers[] = {"hl2.map", "hl2.map_pack", "hl2.mod", "hl.bundle", "hl.HL1_MOD"};

template <typename Work>
double SecondsFor(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WriteInstallations(const std::string& userFolder, int installations)
{
    for (int i = 0; i < installations; ++i) {
        const std::string folder = userFolder + "\\bench-pack" + std::to_string(i) + ".7z";
        WriteTextFile(folder + "\\Corvan\\" + kMarkers[i % 5], "");
        WriteTextFile(folder + "\\Files", "C:\\Steam\\steamapps\\sourcemods\\bench-pack" + std::to_string(i) +
                                              ".7z\r\n" + std::string(17, ' ') + "\r\n0\r\n\r\n\r\n");
    }
}

// cor.exe, in cor\ beside bin\, which holds this program.
std::string CorProgram()
{
    const std::string bin = ThisProgramFolder();
    return bin.substr(0, bin.find_last_of('\\')) + "\\cor\\cor.exe";
}

} // namespace

int main(int argc, char** argv)
{
    const int installations = argc > 1 ? std::atoi(argv[1]) : kDefaultInstallations;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "bench_list_installations";
    RemoveTree(base);
    CreateFolder(base + "\\temp");
    SetTestRunFolder(base);
    SetEnvironmentVariableA("TEMP", (base + "\\temp").c_str());
    SetEnvironmentVariableA("appdata", base.c_str());
    WriteInstallations(base + "\\Corvan\\Installed\\gordon", installations);

    const unsigned long startsBefore = StartedProcessCount();
    int listed = 0;
    char** names = nullptr;
    const double listing = SecondsFor([&] { listed = GetListOfInstalledArchives(&names, "gordon"); });
    int typed = 0;
    const double types = SecondsFor([&] {
        for (int i = 0; i < listed && names[i][0]; ++i) {
            char* game = nullptr;
            char date[COR_DATE_SIZE] = "";
            typed += GetArchiveTypeFromInstalledName(names[i], &game, date, "gordon") != eMOD_TYPE_NONE;
            FreeCorInstalledFile(reinterpret_cast<void**>(&game));
        }
    });
    FreeCorLineList(names);
    const unsigned long starts = StartedProcessCount() - startsBefore;

    std::printf("installations %d, listed %d (with the last empty entry), typed %d\n", installations, listed, typed);
    std::printf("GetListOfInstalledArchives            %8.3f s\n", listing);
    std::printf("GetArchiveTypeFromInstalledName, all  %8.3f s (%.2f ms each)\n", types,
                typed ? types * 1000 / typed : 0.0);
    std::printf("processes started                     %8lu\n", starts);
    {
        SteamSandbox steam(base);
        ProgramRun run;
        const double cor = SecondsFor([&] { run = RunProgram(CorProgram(), "list --user gordon --json"); });
        std::printf("cor list --json                       %8.3f s (exit %d, %zu bytes)\n", cor, run.status,
                    run.output.size());
    }
    RemoveTree(base);
    return 0;
}
