// Times the GameInfo.txt upgrade on files of 100 KB, 1 MB and 10 MB and the
// chapter-title upgrade on a 10 MB localisation file. The GameInfo files keep
// the machine inside one SearchPaths block for their whole length, the
// longest stretch its matching can meet.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "CorChapterTitleUpgrader.h"
#include "CorGameInfoSteamPipeUpgrader.h"
#include "SteamSandbox.h"
#include "TestFiles.h"

namespace {

std::string LargeGameInfo(size_t size)
{
    std::string text = "\"GameInfo\"\n{\n\tgame \"Big\"\n\ttitle \"Big\"\n\tFileSystem\n\t{\n"
                       "\t\tSteamAppId 220\n\t\tSearchPaths\n\t\t{\n";
    for (size_t line = 0; text.size() < size; ++line)
        text += "\t\t\tGame\t|gameinfo_path|custom/pack" + std::to_string(line) + "\n";
    return text + "\t\t}\n\t}\n}\n";
}

std::string LargeLocalisation(size_t size)
{
    std::string text = "\"lang\"\n{\n\"Language\" \"English\"\n\"Tokens\"\n{\n";
    for (size_t chapter = 1; text.size() < size; ++chapter) {
        text += "\"Old_Chapter" + std::to_string(chapter) + "_Title\" \"Chapter " + std::to_string(chapter) + "\"\n";
        text += "\"Old_Hint" + std::to_string(chapter) + "\" \"Press the use key to open doors\"\n";
        text += "// Old_Chapter" + std::to_string(chapter + 1) + "_Title follows\n";
    }
    return text + "}\n}\n";
}

// The best of three runs: the machine is shared, the slower runs measure
// the neighbours.
template <typename Work>
double SecondsFor(Work work)
{
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = run == 0 || seconds < best ? seconds : best;
    }
    return best;
}

} // namespace

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "bench_upgrade";
    RemoveTree(base);
    CreateFolder(base);
    {
        SteamSandbox steam(base);
        const std::string mod = base + "\\mod";
        std::printf("%-32s %12s %10s\n", "upgrade", "bytes", "seconds");
        for (size_t size : {size_t(100) << 10, size_t(1) << 20, size_t(10) << 20}) {
            const std::string text = LargeGameInfo(size);
            WriteTextFile(mod + "\\GameInfo.txt", text);
            int result = 0;
            // Each run upgrades the result of the one before: one more line.
            const double seconds = SecondsFor([&] {
                result = CorGameInfoSteamPipeUpgrader(mod.c_str(), "hl2").UpgradeGameInfo();
            });
            std::printf("%-32s %12zu %10.3f  (result %d)\n", "GameInfo.txt", text.size(), seconds, result);
        }

        for (size_t size : {size_t(1) << 20, size_t(10) << 20}) {
            const std::string text = LargeLocalisation(size);
            WriteTextFile(mod + "\\resource\\old_english.txt", text);
            const double seconds = SecondsFor([&] {
                CorChapterTitleUpgrader(mod.c_str(), "old_english.txt", "P").UpgradeChapterTitles();
            });
            const std::string written = ReadFileBytes(mod + "\\resource\\P_english.txt");
            std::printf("%-32s %12zu %10.3f  (written %zu bytes)\n", "chapter titles (8-bit input)", text.size(),
                        seconds, written.size());
        }
    }
    RemoveTree(base);
    return 0;
}
