// Launching through the Steam stand-in, which records every command line as
// Steam would receive it, and the PAK files of games that need them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "CorOSServices.h"
#include "CorStorePrefs.h"
#include "Crc32.h"
#include "PakReader.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "corworks.h"

namespace {

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Writes what an installation leaves in a user folder; the launchers look up
// its target folder in "common" first, then in the other users' folders.
void WriteRecord(const std::string& installedName, const std::string& targetFolder, const char* user = "common")
{
    const std::string archiveFolder = TakeText(CorOSServices::GetInstallDataFolder(user)) + "\\" + installedName;
    WriteTextFile(archiveFolder + "\\Files", RecordBytes(targetFolder));
}

class LaunchTest : public testing::Test {
protected:
    // The next command line that Steam received; "" when none came in time.
    std::string NextSteamLine()
    {
        WaitUntil([&] { return LinesOf(ReadFileBytes(mSteam.SteamCommandLog())).size() > mSeen; });
        const std::vector<std::string> lines = LinesOf(ReadFileBytes(mSteam.SteamCommandLog()));
        return lines.size() > mSeen ? lines[mSeen++] : std::string();
    }

    // Steam is started once more with a map of its own; it must be the next
    // line, so that nothing was started since the last line taken.
    void ExpectNothingStarted()
    {
        ASSERT_EQ(0, RunMapOrModForGame("hl2", "sentinel", nullptr, 1, nullptr));
        EXPECT_EQ(Steam() + " -applaunch 220 +map \"sentinel\"", NextSteamLine());
    }

    // The Steam executable as the library finds it, in double quotes.
    std::string Steam() const { return "\"" + Lower(mSteam.SteamExe()) + "\""; }

    ScratchFolder mSteamFolder{"steam"};
    SteamSandbox mSteam{mSteamFolder.Path()};
    size_t mSeen = 0;
};

TEST_F(LaunchTest, MapsStartWithPlusMap)
{
    EXPECT_EQ(0, RunMapOrModForGame("hl2", "dm_x", "pack.zip", 1, "-novid"));
    EXPECT_EQ(Steam() + " -applaunch 220 +map \"dm_x\"", NextSteamLine());
    EXPECT_EQ(0, RunMapOrModForGame("portal", "my map", nullptr, 2, nullptr));
    EXPECT_EQ(Steam() + " -applaunch 400 +map \"my map\"", NextSteamLine());

    EXPECT_EQ(-1, RunMapOrModForGame("hl2", nullptr, "pack.zip", 1, nullptr));
    EXPECT_EQ(-1, RunMapOrModForGame("hl2", nullptr, "pack.zip", 2, nullptr));
    ExpectNothingStarted();
}

TEST_F(LaunchTest, ModsStartWithTheirRecordedFolder)
{
    const std::string modFolder = mSteam.SourceModsFolder() + "\\hl2-mymod.7z";
    const std::string bundleFolder = SteamSandbox::GameFolder(mSteam.ThirdLibrary(), "Half-Life") + "\\of-b.zip";
    WriteRecord("hl2-mymod.7z", modFolder);
    WriteRecord("of-b.zip", bundleFolder);

    // A mod never gets +map; the extra argument never reaches Steam.
    EXPECT_EQ(0, RunMapOrModForGame("hl2", "ignored", "hl2-mymod.7z", 3, "-extra"));
    EXPECT_EQ(Steam() + " -applaunch 220 -game \"" + modFolder + "\"", NextSteamLine());
    EXPECT_EQ(0, RunMapOrModForGame("of", "ignored", "of-b.zip", 6, nullptr));
    EXPECT_EQ(Steam() + " -applaunch 50 -game \"" + bundleFolder + "\"", NextSteamLine());

    // A bundle with and without a map: nothing of one call stays for the next.
    EXPECT_EQ(0, RunMapOrModForGame("of", "of_a1", "of-b.zip", 4, nullptr));
    EXPECT_EQ(Steam() + " -applaunch 50 -game \"" + bundleFolder + "\" +map \"of_a1\"", NextSteamLine());
    EXPECT_EQ(0, RunMapOrModForGame("hl2", nullptr, "hl2-mymod.7z", 4, nullptr));
    EXPECT_EQ(Steam() + " -applaunch 220 -game \"" + modFolder + "\"", NextSteamLine());

    // Installed for one Steam user only: found in that user's records.
    const std::string ownFolder = mSteam.SourceModsFolder() + "\\hl2-own.7z";
    WriteRecord("hl2-own.7z", ownFolder, "gordon");
    EXPECT_EQ(0, RunMapOrModForGame("hl2", nullptr, "hl2-own.7z", 3, nullptr));
    EXPECT_EQ(Steam() + " -applaunch 220 -game \"" + ownFolder + "\"", NextSteamLine());

    // Without a recorded folder Steam would start the base game: nothing runs.
    EXPECT_EQ(-1, RunMapOrModForGame("hl2", nullptr, "unknown.7z", 3, nullptr));
    EXPECT_EQ(-1, RunMapOrModForGame("hl2", "dm_x", "unknown.7z", 4, nullptr));
    ExpectNothingStarted();
}

TEST_F(LaunchTest, HalfLifeTakesTheFolderName)
{
    EXPECT_EQ(0, RunMapOrModForGame("hl", nullptr, "mymod", 6, nullptr));
    EXPECT_EQ(Steam() + " -applaunch 70 -game \"mymod\"", NextSteamLine());
    EXPECT_EQ(0, RunMapOrModForGame("hl", "c1a0", "other", 4, "x"));
    EXPECT_EQ(Steam() + " -applaunch 70 -game \"other\" +map \"c1a0\"", NextSteamLine());
    EXPECT_EQ(0, RunMapOrModForGame("hl", "c1a0", "mymod", 3, nullptr));
    EXPECT_EQ(Steam() + " -applaunch 70 -game \"mymod\"", NextSteamLine());
}

TEST_F(LaunchTest, OtherTypesStartNothing)
{
    for (unsigned type : {0u, 5u, 7u, 0xFFFFFFFFu})
        EXPECT_EQ(0, RunMapOrModForGame("hl2", "dm_x", "pack.zip", type, nullptr)) << type;
    ExpectNothingStarted();
}

TEST_F(LaunchTest, DoubleQuotesCannotAddArguments)
{
    WriteRecord("mod.7z", mSteam.SourceModsFolder() + "\\mod.7z");
    EXPECT_EQ(-1, RunMapOrModForGame("hl2", "dm_x\" -dev +exec \"evil", nullptr, 1, nullptr));
    EXPECT_EQ(-1, RunMapOrModForGame("hl2\" -x \"", "dm_x", nullptr, 1, nullptr));
    EXPECT_EQ(-1, RunMapOrModForGame("hl", nullptr, "mod\" -console \"", 6, nullptr));
    EXPECT_EQ(-1, RunMapOrModForGame("hl2", "a\"", "mod.7z", 4, nullptr));
    ExpectNothingStarted();
}

TEST_F(LaunchTest, WithoutSteamNothingStarts)
{
    mSteam.UnregisterSteam();
    EXPECT_EQ(-1, RunMapOrModForGame("hl2", "dm_x", nullptr, 1, nullptr));
    EXPECT_EQ(-1, RunMapOrModForGame("hl", nullptr, "mymod", 3, nullptr));
    EXPECT_EQ(-1, RunMapOrModForGame("hl2", "dm_x", "mod.7z", 4, nullptr));
    mSteam.RegisterSteam();
    ExpectNothingStarted();
}

// What Steam gets when an installation is played without a map named: the
// first map of whatever would otherwise open a menu with nothing to start,
// the game's own menu for a Source bundle (its chapters) and a mod.
struct PlayCase {
    const char* name;
    const char* installed;
    const char* expected; // after Steam's path; {folder} is the recorded target folder
    const char* started;  // the map that CorPlay names; "<null>" for none
};

class PlayWithoutAMap : public LaunchTest, public testing::WithParamInterface<PlayCase> {
protected:
    void SetUp() override { RemoveTree(TakeText(CorOSServices::GetInstallDataFolder("gordon"))); }

    int InstallArchive(const std::string& name, const std::vector<FixtureItem>& items)
    {
        const std::string archive = mDownloads / name;
        EXPECT_EQ(0, MakeFixtureArchive(archive, "7zr", items));
        CorInstallOptions options = {};
        options.size = sizeof options;
        options.archive = archive.c_str();
        return CorInstall(&options, nullptr);
    }
    // As an earlier release recorded a map pack: no archive installs as one.
    void RecordMapPack(const std::string& installed)
    {
        const std::string records = TakeText(CorOSServices::GetInstallDataFolder("gordon")) + "\\" + installed;
        const std::string maps = SteamSandbox::GameFolder(mSteam.Root(), "Half-Life 2") + "\\hl2\\maps";
        WriteTextFile(records + "\\Corvan\\hl2.map_pack", "");
        WriteTextFile(records + "\\Files", RecordBytes(maps) + RecordBytes(maps + "\\duel_alpha.bsp") +
                                                RecordBytes(maps + "\\duel_omega.bsp"));
    }
    int Install(const std::string& installed)
    {
        if (installed == "coolmap") {
            const std::string map = mDownloads / "coolmap.bsp";
            WriteTextFile(map, "VBSP cool");
            return InstallBSP(map.c_str(), "gordon", "hl2", nullptr, nullptr);
        }
        if (installed == "hl2-duel-maps.7z") {
            RecordMapPack(installed);
            return 0;
        }
        if (installed == "hl2-mymod.7z")
            return InstallArchive(installed, {FixtureFile("mymod\\gameinfo.txt", "\"GameInfo\"\n{\n}\n"),
                                              FixtureFile("mymod\\maps\\mod_a.bsp", "VBSP a")});
        return InstallArchive(installed,
                              {FixtureFile("duel2.bsp", "VBSP two"), FixtureFile("duel3.bsp", "VBSP three")});
    }
    std::string RecordedFolder(const std::string& installed)
    {
        const std::string records = ReadFileBytes(TakeText(CorOSServices::GetInstallDataFolder("gordon")) + "\\" +
                                                  installed + "\\Files");
        return records.substr(0, records.find("\r\n"));
    }

    ScratchFolder mDownloads{"downloads"};
};

TEST_P(PlayWithoutAMap, StartsWhatTheInstallationOffers)
{
    const PlayCase& c = GetParam();
    ASSERT_EQ(0, Install(c.installed));
    CorInstallationOptions options = {};
    options.size = sizeof options;
    options.installed = c.installed;
    char* subject = nullptr;
    const int played = CorPlay(&options);
    CorLastStatus(&subject);
    const std::string started = TakeText(subject);
    ASSERT_EQ(COR_OK, played) << started;
    EXPECT_EQ(c.started, started);
    std::string expected = c.expected;
    const std::string folder = "{folder}";
    const size_t at = expected.find(folder);
    if (at != std::string::npos)
        expected.replace(at, folder.size(), RecordedFolder(c.installed));
    EXPECT_EQ(Steam() + expected, NextSteamLine());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlayWithoutAMap,
    testing::Values(
        PlayCase{"SingleMap", "coolmap", " -applaunch 220 -game \"{folder}\" +map \"coolmap\"", "coolmap"},
        PlayCase{"GoldSrcBundle", "hl1-duel.7z", " -applaunch 70 -game \"hl1-duel.7z\" +map \"duel2\"", "duel2"},
        PlayCase{"MapPack", "hl2-duel-maps.7z", " -applaunch 220 +map \"duel_alpha\"", "duel_alpha"},
        PlayCase{"SourceBundle", "hl2-duel.7z", " -applaunch 220 -game \"{folder}\"", "<null>"},
        PlayCase{"Mod", "hl2-mymod.7z", " -applaunch 220 -game \"{folder}\"", "<null>"}),
    [](const testing::TestParamInfo<PlayCase>& param) { return std::string(param.param.name); });

// Blue Shift ("bs") loads installations only from the pak0.pak of its
// content folder; Opposing Force ("of") shares the Half-Life folder with it.
class PakLaunchTest : public LaunchTest {
protected:
    void SetUp() override
    {
        WriteFixtureTree(mHalfLife + "\\bs-pack.zip", {FixtureFile("maps\\ba_a.bsp", std::string("BSP\0\x1e", 5)),
                                                       FixtureFile("titles.txt", "TITLES"),
                                                       FixtureFile("sound\\ba\\x.wav", "wave")});
        for (const char* other : {"\\gearbox\\pak0.pak", "\\gearbox\\titles.txt", "\\bshift\\maps\\pak0.pak"})
            WriteTextFile(mHalfLife + other, "keep");
    }

    std::string mHalfLife = SteamSandbox::GameFolder(mSteam.ThirdLibrary(), "Half-Life");
    std::string mPak = mHalfLife + "\\bshift\\pak0.pak";
    std::string mTitles = mHalfLife + "\\bshift\\titles.txt";
};

TEST_F(PakLaunchTest, PacksTheInstallationAndStartsItAsMaps)
{
    EXPECT_EQ(0, RunMapOrModForGame("bs", "ba_a", "bs-pack.zip", 4, nullptr));
    std::vector<PakMember> members;
    std::string why;
    ASSERT_TRUE(ReadPakMembers(mPak, members, why)) << why;
    ASSERT_EQ(3u, members.size());
    EXPECT_EQ("maps/ba_a.bsp", members[0].name);
    EXPECT_EQ(std::string("BSP\0\x1e", 5), members[0].bytes);
    EXPECT_EQ("sound/ba/x.wav", members[1].name);
    EXPECT_EQ("wave", members[1].bytes);
    EXPECT_EQ("titles.txt", members[2].name);
    EXPECT_EQ("TITLES", members[2].bytes);
    EXPECT_EQ("TITLES", ReadFileBytes(mTitles));
    EXPECT_EQ(Steam() + " -applaunch 130 +map \"ba_a\"", NextSteamLine());

    // Started as maps, so without a map there is nothing to start.
    EXPECT_EQ(-1, RunMapOrModForGame("bs", nullptr, "bs-pack.zip", 3, nullptr));
}

TEST_F(PakLaunchTest, PacksOnlyAFolderBesideTheGame)
{
    // The packer's result does not stop the launch; it only must not pack
    // what lies elsewhere.
    WriteFixtureTree(mSteam.Root() + "\\secret", {FixtureFile("password.txt", "hunter2")});
    EXPECT_EQ(0, RunMapOrModForGame("bs", "ba_a", "..\\..\\..\\..\\Steam Root\\secret", 4, nullptr));
    EXPECT_EQ(Steam() + " -applaunch 130 +map \"ba_a\"", NextSteamLine());
    EXPECT_FALSE(PathExists(mPak));
}

TEST_F(PakLaunchTest, CleanupRemovesOnlyThisGamesPakFiles)
{
    const std::string log = mSteamFolder / "commands.log";
    for (const char* name : {"bs-pack.zip", "C:\\downloads\\bs-pack.zip"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(0, RunMapOrModForGame("bs", "ba_a", "bs-pack.zip", 4, nullptr));
        EXPECT_EQ(Steam() + " -applaunch 130 +map \"ba_a\"", NextSteamLine());
        ASSERT_TRUE(PathExists(mTitles));

        FILE* commands = std::fopen(log.c_str(), "w");
        SetCorInstallLogFilePtr(commands);
        CleanupForArchive(name, 1);
        CleanupForArchive("hl1-mod.zip", 0); // Half-Life needs no PAK file
        CleanupForArchive(nullptr, 0);
        SetCorInstallLogFilePtr(nullptr);
        std::fclose(commands);

        EXPECT_EQ("Removed 2 files in \"" + mPak.substr(0, mPak.rfind('\\')) + "\"\r\n", ReadFileBytes(log));
        EXPECT_FALSE(PathExists(mPak));
        EXPECT_FALSE(PathExists(mTitles));
    }
    for (const char* other : {"\\gearbox\\pak0.pak", "\\gearbox\\titles.txt", "\\bshift\\maps\\pak0.pak"})
        EXPECT_EQ("keep", ReadFileBytes(mHalfLife + other)) << other;
    EXPECT_TRUE(PathExists(mHalfLife + "\\bs-pack.zip\\titles.txt"));
}

TEST_F(PakLaunchTest, TheGamesOwnPakAndTitlesStayByteForByte)
{
    const std::string gamePak = mHalfLife + "\\bshift\\pak0.pak";
    const std::string gameTitles = mHalfLife + "\\bshift\\titles.txt";
    WriteTextFile(gamePak, "the game's own pak");
    WriteTextFile(gameTitles, "the game's own titles");
    const std::string builtPak = mHalfLife + "\\bshift\\pak1.pak";

    // Launched twice: the second build replaces the first instead of piling up.
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_EQ(0, RunMapOrModForGame("bs", "ba_a", "bs-pack.zip", 4, nullptr));
        EXPECT_EQ(Steam() + " -applaunch 130 +map \"ba_a\"", NextSteamLine());
        std::vector<PakMember> members;
        std::string why;
        ASSERT_TRUE(ReadPakMembers(builtPak, members, why)) << why;
        EXPECT_EQ("maps/ba_a.bsp", members[0].name);
        EXPECT_FALSE(PathExists(mHalfLife + "\\bshift\\pak2.pak"));
        EXPECT_EQ("the game's own titles", ReadFileBytes(gameTitles));
    }

    CleanupForArchive("bs-pack.zip", 0);
    EXPECT_FALSE(PathExists(builtPak));
    EXPECT_EQ("the game's own pak", ReadFileBytes(gamePak));
    EXPECT_EQ("the game's own titles", ReadFileBytes(gameTitles));
    // Nothing is left to clean up: a second clean-up deletes nothing.
    WriteTextFile(builtPak, "a pak someone else put there");
    CleanupForArchive("bs-pack.zip", 0);
    EXPECT_EQ("a pak someone else put there", ReadFileBytes(builtPak));
}

// Clean-up takes a recorded file only while it is one a launch builds and
// still has the size and CRC-32 recorded when it was built; every other line
// of the record goes and its file stays.
struct CleanupCase {
    const char* name;
    bool launches;                         // bs-pack.zip is started first: pak0.pak and titles.txt built
    std::vector<std::string> changedAfter; // rewritten after the launch, below the Half-Life folder
    // When not empty, the record written instead, below the Half-Life folder:
    // a path alone, or with the size and CRC of the file as it is then.
    std::vector<std::pair<std::string, bool>> record;
    std::vector<std::string> removed;
    std::vector<std::string> kept;
};

void PrintTo(const CleanupCase& test, std::ostream* out)
{
    *out << test.name;
}

class PakCleanup : public PakLaunchTest, public testing::WithParamInterface<CleanupCase> {
protected:
    std::string LaunchRecord() const { return TestRunFolder() + "\\appdata\\Corvan\\Launch\\bs.txt"; }

    std::string RecordLine(const std::string& path, bool withSizeAndCrc) const
    {
        uint32_t crc = 0;
        unsigned long long size = 0;
        if (!withSizeAndCrc)
            return path + "\n";
        EXPECT_TRUE(FileCrc32(path, crc, size)) << path;
        char fields[32];
        std::snprintf(fields, sizeof fields, "\t%llu\t%08x\n", size, static_cast<unsigned>(crc));
        return path + fields;
    }
};

TEST_P(PakCleanup, RemovesOnlyWhatALaunchBuiltAsItBuiltIt)
{
    const CleanupCase& test = GetParam();
    WriteTextFile(mHalfLife + "\\bshift\\liblist.gam", "game \"Blue Shift\"\r\n");
    if (test.launches) {
        ASSERT_EQ(0, RunMapOrModForGame("bs", "ba_a", "bs-pack.zip", 4, nullptr));
        ASSERT_TRUE(PathExists(mPak));
        ASSERT_TRUE(PathExists(mTitles));
    } else {
        WriteTextFile(mPak, "the game's own pak");
    }
    for (const std::string& path : test.changedAfter)
        WriteTextFile(mHalfLife + "\\" + path, "changed after the launch");
    if (!test.record.empty()) {
        std::string record;
        for (const auto& line : test.record)
            record += RecordLine(mHalfLife + "\\" + line.first, line.second);
        WriteTextFile(LaunchRecord(), record);
    }
    std::vector<std::pair<std::string, std::string>> kept;
    for (const std::string& path : test.kept)
        kept.emplace_back(path, ReadFileBytes(mHalfLife + "\\" + path));

    CleanupForArchive("bs-pack.zip", 0);

    for (const std::string& path : test.removed)
        EXPECT_FALSE(PathExists(mHalfLife + "\\" + path)) << path;
    for (const auto& file : kept) {
        EXPECT_TRUE(PathExists(mHalfLife + "\\" + file.first)) << file.first;
        EXPECT_EQ(file.second, ReadFileBytes(mHalfLife + "\\" + file.first)) << file.first;
    }
    EXPECT_FALSE(PathExists(LaunchRecord())) << "every line is either done or dropped";
    for (const char* other : {"\\gearbox\\pak0.pak", "\\gearbox\\titles.txt", "\\bshift\\maps\\pak0.pak"})
        EXPECT_EQ("keep", ReadFileBytes(mHalfLife + other)) << other;
}

INSTANTIATE_TEST_SUITE_P(
    Records, PakCleanup,
    testing::Values(
        CleanupCase{"ALaunchThenCleanUp", true, {}, {}, {"bshift\\pak0.pak", "bshift\\titles.txt"}, {}},
        CleanupCase{"ABuiltPakChangedAfterTheLaunch",
                    true,
                    {"bshift\\pak0.pak"},
                    {},
                    {"bshift\\titles.txt"},
                    {"bshift\\pak0.pak"}},
        // A record as older versions wrote it: paths alone prove nothing.
        CleanupCase{"ARecordWithoutSizesAndCrcs",
                    true,
                    {},
                    {{"bshift\\pak0.pak", false}, {"bshift\\titles.txt", false}},
                    {},
                    {"bshift\\pak0.pak", "bshift\\titles.txt"}},
        // Edited to name the game's own files; one line even carries the
        // right size and CRC, but no launch builds a liblist.gam.
        CleanupCase{"ARecordEditedToNameGameFiles",
                    false,
                    {},
                    {{"bshift\\pak0.pak", false}, {"bshift\\liblist.gam", true}, {"bshift\\maps\\pak0.pak", true}},
                    {},
                    {"bshift\\pak0.pak", "bshift\\liblist.gam", "bshift\\maps\\pak0.pak"}}),
    [](const testing::TestParamInfo<CleanupCase>& param) { return std::string(param.param.name); });

} // namespace
