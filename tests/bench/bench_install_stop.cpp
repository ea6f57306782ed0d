// Times how long an install of a pack of 3,000 maps takes to return once
// its progress callback asks it to stop: at the first report of placing
// (nothing placed yet) and at the first one with some maps placed, besides
// the whole install that was not stopped. The maps lie at the top of the
// archive, so that each is moved on its own (placing them takes seconds
// under Wine). Medians of 3 rounds. Run it with
// build/wine-run.sh build/bin/bench_install_stop.exe [maps]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "corworks.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Stop {
    bool midway = false;  // with some maps placed; else at the first placing report
    bool asked = false;
    Clock::time_point at; // when the callback asked
    long long done = 0;   // the maps placed by then
};

int OnProgress(const CorProgress* progress, void* context)
{
    Stop* stop = static_cast<Stop*>(context);
    if (!stop || stop->asked || progress->phase != COR_PHASE_PLACING)
        return 0;
    if (stop->midway && progress->done == 0)
        return 0;
    stop->asked = true;
    stop->at = Clock::now();
    stop->done = progress->done;
    return 1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds from the stop asked (or the start, without one) to the return.
double Install(const std::string& archive, Stop* stop, int& status)
{
    CorInstallOptions options = {};
    options.size = sizeof options;
    options.archive = archive.c_str();
    options.progress = OnProgress;
    options.context = stop;
    const Clock::time_point start = Clock::now();
    status = CorInstall(&options, nullptr);
    const Clock::time_point end = Clock::now();
    return std::chrono::duration<double>(end - (stop && stop->asked ? stop->at : start)).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int maps = argc > 1 ? std::atoi(argv[1]) : 3000;
    const std::string base = UseFreshBenchFolder("bench-install-stop");
    {
        SteamSandbox steam(base);
        std::vector<FixtureItem> entries;
        for (int map = 0; map < maps; ++map)
            entries.push_back(FixtureFile("dm_" + std::to_string(map) + ".bsp", "VBSP " + std::to_string(map)));
        const std::string archive = base + "\\hl1-stop-pack.zip";
        WriteStoredZip(archive, entries);

        std::vector<double> whole, atFirst, midway;
        long long placedWhenAsked = 0;
        int status = 0;
        for (int round = 0; round < 3; ++round) {
            whole.push_back(Install(archive, nullptr, status));
            UninstallArchive("hl1-stop-pack.zip", "gordon");
            Stop first;
            first.midway = false;
            atFirst.push_back(Install(archive, &first, status));
            UninstallArchive("hl1-stop-pack.zip", "gordon");
            Stop later;
            later.midway = true;
            midway.push_back(Install(archive, &later, status));
            placedWhenAsked = later.done;
            UninstallArchive("hl1-stop-pack.zip", "gordon");
        }
        std::printf("%d maps: whole install %.2f s; stop at the first placing report to return %.2f s; "
                    "stop with %lld placed to return %.2f s (status %d)\n",
                    maps, Median(whole), Median(atFirst), placedWhenAsked, Median(midway), status);
        std::fflush(stdout);
    }
    RemoveTree(base);
    return 0;
}
