// Times reading a 7zr listing and analysing the archive it describes, for
// 10,000 and 100,000 entries. Both must grow linearly with the entry count.
// The listing is written in 7-Zip 26's layout; no 7zr run is involved.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "Cor7zArchive.h"
#include "TestFiles.h"

namespace {

// A mod with many materials and sounds, a few folders, and its maps listed
// last, so that every content search walks the whole list.
void WriteListing(const std::string& path, int entries)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("\n7-Zip 26.03 (x64) : Copyright (c) 1999-2026 Igor Pavlov : 2026-09-03\n\n"
               "Listing archive: big.7z\n\n--\nPath = big.7z\nType = 7z\n\n"
               "   Date      Time    Attr         Size   Compressed  Name\n"
               "------------------- ----- ------------ ------------  ------------------------\n",
               file);
    for (int i = 0; i < entries; ++i) {
        char name[160];
        const char* attributes = "....A";
        if (i % 100 == 0) {
            attributes = "D....";
            std::snprintf(name, sizeof name, "BigMod\\materials\\Set %05d", i / 100);
        } else if (i >= entries - 50) {
            std::snprintf(name, sizeof name, "BigMod\\maps\\Map %05d.bsp", i);
        } else if (i % 3 == 0) {
            std::snprintf(name, sizeof name, "BigMod\\sound\\Set %05d\\Sound %06d.wav", i / 100, i);
        } else {
            std::snprintf(name, sizeof name, "BigMod\\materials\\Set %05d\\Texture %06d.vtf", i / 100, i);
        }
        // Solid archives leave most compressed sizes blank.
        if (i % 2)
            std::fprintf(file, "2026-12-14 14:22:26 %s %12d %12s  %s\n", attributes, 1000 + i, "", name);
        else
            std::fprintf(file, "2026-12-14 14:22:26 %s %12d %12d  %s\n", attributes, 1000 + i, 500 + i, name);
    }
    std::fputs("------------------- ----- ------------ ------------  ------------------------\n"
               "2026-12-14 14:22:26           1000000       500000  99000 files, 1000 folders\n",
               file);
    std::fclose(file);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Measure(const std::string& folder, int entries)
{
    const std::string listing = folder + "\\listing-" + std::to_string(entries) + ".txt";
    WriteListing(listing, entries);

    double bestParse = 1e9;
    double bestAnalyse = 1e9;
    size_t listed = 0;
    bool properBundle = false;
    for (int run = 0; run < 5; ++run) {
        // A name that is no archive: nothing is run, the listing is read as given.
        Cor7zArchive archive("big.txt");
        auto start = std::chrono::steady_clock::now();
        archive.ParseListFile(listing.c_str());
        bestParse = std::min(bestParse, MillisecondsSince(start));

        start = std::chrono::steady_clock::now();
        const CorArchiveProperties properties(&archive);
        bestAnalyse = std::min(bestAnalyse, MillisecondsSince(start));
        listed = archive.GetAllEntries().size();
        properBundle = properties.isProperBundle;
    }
    std::printf("%7d entries: parse %8.2f ms, analyse %7.2f ms (%zu listed, proper bundle %s)\n", entries,
                bestParse, bestAnalyse, listed, properBundle ? "yes" : "no");
}

} // namespace

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "bench-archive-listing";
    CreateFolder(folder);
    std::printf("best of 5 runs\n");
    Measure(folder, 10000);
    Measure(folder, 100000);
    RemoveTree(folder);
    return 0;
}
