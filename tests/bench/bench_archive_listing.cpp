// Times the listing of a real archive: 7zr's own "l" run through cmd, the
// whole GetArchiveType call, and the library's own share (reading the
// listing and analysing the entries), for 10,000 and 100,000 entries. The
// library's share must stay a small fraction of the listing command's time
// and grow linearly. The archive is a stored RAR written at bench time.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "Cor7zArchive.h"
#include "TestFiles.h"
#include "corworks.h"

// The library is linked in, so its allocations come through here: the bytes
// requested that are still held (heap block overhead not included).
static size_t gHeldBytes = 0;

void* operator new(size_t size)
{
    size_t* block = static_cast<size_t*>(std::malloc(size + sizeof(size_t)));
    if (!block)
        throw std::bad_alloc();
    *block = size;
    gHeldBytes += size;
    return block + 1;
}

void operator delete(void* pointer) noexcept
{
    if (!pointer)
        return;
    size_t* block = static_cast<size_t*>(pointer) - 1;
    gHeldBytes -= *block;
    std::free(block);
}

void* operator new[](size_t size) { return operator new(size); }
void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, size_t) noexcept { operator delete(pointer); }

namespace {

// A mod with many materials and sounds, a few folders, and its maps last, so
// that every content search walks the whole list.
std::vector<FixtureItem> BigModItems(int entries)
{
    std::vector<FixtureItem> items;
    items.reserve(static_cast<size_t>(entries));
    char name[160];
    for (int i = 0; i < entries; ++i) {
        if (i % 100 == 0) {
            std::snprintf(name, sizeof name, "BigMod\\materials\\Set %05d", i / 100);
            items.push_back(FixtureFolder(name));
            continue;
        }
        if (i >= entries - 50)
            std::snprintf(name, sizeof name, "BigMod\\maps\\Map %05d.bsp", i);
        else if (i % 3 == 0)
            std::snprintf(name, sizeof name, "BigMod\\materials\\Set %05d\\Sound %06d.wav", i / 100, i);
        else
            std::snprintf(name, sizeof name, "BigMod\\materials\\Set %05d\\Texture %06d.vtf", i / 100, i);
        items.push_back(FixtureFile(name, ""));
    }
    return items;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Measure(const std::string& folder, int entries)
{
    const std::string archive = folder + "\\big-" + std::to_string(entries) + ".rar";
    const std::string listing = folder + "\\listing-" + std::to_string(entries) + ".txt";
    WriteStoredRar4(archive, BigModItems(entries));
    const std::string command = "l -y \"" + archive + "\" > \"" + listing + "\"";

    double bestCommand = 1e9, bestCall = 1e9, bestParse = 1e9, bestAnalyse = 1e9;
    size_t listed = 0;
    double bytesPerEntry = 0;
    int type = 0;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        Cor7zArchive::Execute7ZCommand(command.c_str(), 1);
        bestCommand = std::min(bestCommand, MillisecondsSince(start));

        start = std::chrono::steady_clock::now();
        type = GetArchiveType(archive.c_str());
        bestCall = std::min(bestCall, MillisecondsSince(start));

        // A name that is no archive: nothing is run, the listing is read as given.
        const size_t before = gHeldBytes;
        Cor7zArchive parsed("big.txt");
        start = std::chrono::steady_clock::now();
        parsed.ParseListFile(listing.c_str());
        bestParse = std::min(bestParse, MillisecondsSince(start));
        listed = parsed.GetAllEntries().size();
        bytesPerEntry = listed ? double(gHeldBytes - before) / double(listed) : 0;

        start = std::chrono::steady_clock::now();
        const CorArchiveProperties properties(&parsed);
        bestAnalyse = std::min(bestAnalyse, MillisecondsSince(start));
    }
    const double own = bestParse + bestAnalyse;
    std::printf("%7d entries: 7zr l %8.1f ms | GetArchiveType %8.1f ms | own: parse %7.1f + analyse %6.1f = %7.1f ms"
                " | own/listing %.3f | %.0f bytes/entry (%zu listed, type %d)\n",
                entries, bestCommand, bestCall, bestParse, bestAnalyse, own, own / bestCommand, bytesPerEntry, listed,
                type);
}

} // namespace

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "bench-archive-listing";
    CreateFolder(folder);
    std::printf("best of 3 runs\n");
    Measure(folder, 10000);
    Measure(folder, 100000);
    RemoveTree(folder);
    return 0;
}
