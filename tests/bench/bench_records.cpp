// Times reading, listing and rewriting a record file of 1 000, 10 000 and
// 100 000 map records: the line list, the map list and a rating rewrite
// (which writes the whole file beside the old one and replaces it).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "TestFiles.h"
#include "corworks.h"

namespace {

// Each record takes five lines: path, date, rating and two empty ones. The first record is the
// folder itself, with 17 spaces where the maps have a date, so 1000 records are one folder and 999
// maps, 5000 lines in all.
std::string RecordFile(int records)
{
    std::string text = "C:\\Steam\\steamapps\\common\\Half-Life 2\\bigpack\r\n" + std::string(17, ' ') +
                       "\r\n0\r\n\r\n\r\n";
    for (int i = 1; i < records; ++i)
        text += "C:\\Steam\\steamapps\\common\\Half-Life 2\\bigpack\\maps\\dm_map" + std::to_string(i) +
                ".bsp\r\n2026-12-14 15:07\r\n" + std::to_string(i % 10) + "\r\n\r\n\r\n";
    return text;
}

template <typename Work>
double SecondsFor(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "bench_records";
    RemoveTree(base);
    // The map list and the rating call get a user and an archive name but no path, so appdata must
    // point at the folder recordPath is built on before they run.
    SetEnvironmentVariableA("appdata", base.c_str());
    const std::string recordPath = base + "\\Corvan\\Installed\\gordon\\bigpack.7z\\Files";

    std::printf("%-10s %10s %12s %12s %12s\n", "records", "bytes", "lines (s)", "maps (s)", "rating (s)");
    for (int records : {1000, 10000, 100000}) {
        const std::string text = RecordFile(records);
        WriteTextFile(recordPath, text);
        // Freeing the list counts towards the time, here and for the maps.
        const double lines = SecondsFor([&] {
            char** list = nullptr;
            GetLinesInFile(recordPath.c_str(), &list);
            FreeCorLineList(list);
        });
        const double maps = SecondsFor([&] {
            InstalledMapRecord* list = nullptr;
            const int count = GetListOfMapsForArchive("gordon", "bigpack.7z", &list);
            FreeCorMapList(list, count);
        });
        // dm_map7 starts with rating 7 (7 % 10), so 9 is a real change. Its record is the eighth,
        // near the start of the file at every size.
        const double rating = SecondsFor([&] { SetRatingForMap("bigpack.7z", "dm_map7.bsp", "gordon", 9); });
        std::printf("%-10d %10zu %12.4f %12.4f %12.4f\n", records, text.size(), lines, maps, rating);
    }
    RemoveTree(base);
    return 0;
}
