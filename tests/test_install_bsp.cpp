#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CorOSServices.h"
#include "CorStorePrefs.h"
#include "GeneratedModFiles.h"
#include "PlacedFileCheck.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestText.h"
#include "corworks.h"

namespace {

// Kept outside the fixture because the callback is a free function that receives only the
// InstallProgress pointer.
std::vector<int> reported;

void RecordProgress(InstallProgress* progress)
{
    reported.push_back(progress->percent);
}

// Compared as a whole, so a skipped, repeated or reordered percentage fails the test.
const std::vector<int> kInstalled = {30, 50, 60, 80, 85, 90, 95, 100};
// A failed install still reports 100, once and with no step before it.
const std::vector<int> kFailed = {100};

class InstallBSPTest : public testing::Test {
protected:
    void SetUp() override
    {
        reported.clear();
        // The refusal tests assert that this folder does not exist, so one left by an earlier run
        // would fail them.
        RemoveTree(ArchiveFolder("coolmap"));
        mMap = mMaps / "coolmap.bsp";
        WriteTextFile(mMap, "VBSP map bytes");
    }

    int Install(const char* bspPath, const char* game, const char* user = "gordon")
    {
        reported.clear();
        // The context value 7 must come back unchanged, and -1 is a percentage no expected report
        // contains.
        InstallProgress progress = {7, -1};
        const int result = InstallBSP(bspPath, user, game, RecordProgress, &progress);
        EXPECT_EQ(7, progress.context);
        return result;
    }

    static std::string ModFolder(const char* game, const std::string& name)
    {
        // Cutting at the last backslash twice drops two path parts: root\hl2\maps becomes
        // root\hl2, then root, giving root\coolmap for the name coolmap.
        std::string maps = TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame(game));
        maps = maps.substr(0, maps.rfind('\\'));
        return maps.substr(0, maps.rfind('\\')) + "\\" + name;
    }

    static std::string ArchiveFolder(const std::string& stem)
    {
        return TakeText(CorOSServices::GetInstallDataFolder("gordon")) + "\\" + stem;
    }

    // Declared before mSteam, which is constructed from its path; members are built in declaration
    // order and destroyed in reverse.
    ScratchFolder mSteamFolder{"steam"};
    SteamSandbox mSteam{mSteamFolder.Path()};
    ScratchFolder mMaps{"downloads"};
    std::string mMap;
};

TEST_F(InstallBSPTest, InstallsAMapAsAModOfItsOwn)
{
    struct Case {
        const char* game;
        bool liblist;
        const char* hasPortals;
    };
    for (const Case& c : {Case{"hl2", false, "hasportals 0"}, Case{"hl", true, "hasportals 0"},
                          Case{"of", true, "hasportals 0"}, Case{"portal", false, "hasportals 1"}}) {
        SCOPED_TRACE(c.game);
        ASSERT_EQ(0, Install(mMap.c_str(), c.game));
        EXPECT_EQ(kInstalled, reported);

        const std::string mod = ModFolder(c.game, "coolmap");
        EXPECT_EQ("VBSP map bytes", ReadFileBytes(mod + "\\maps\\coolmap.bsp"));
        const std::string gameInfo = ReadFileBytes(mod + "\\gameinfo.txt");
        EXPECT_NE(std::string::npos, gameInfo.find("     title \"Coolmap via Brisko\"\r\n"));
        EXPECT_NE(std::string::npos, gameInfo.find(c.hasPortals));
        EXPECT_NE(std::string::npos,
                  gameInfo.find("SteamAppId " + std::to_string(CorStorePrefs::GetAppIDForGame(c.game)) + "\r\n"));
        EXPECT_EQ(c.liblist, PathExists(mod + "\\liblist.gam"));
        EXPECT_EQ(!c.liblist, PathExists(mod + "\\resource\\ClientScheme.res"));
        if (c.liblist) {
            EXPECT_EQ(0u, ReadFileBytes(mod + "\\liblist.gam").find("game \"coolmap.bsp\"\r\n"));
        }

        EXPECT_TRUE(PathExists(ArchiveFolder("coolmap") + "\\Corvan\\" + c.game + ".bundle"));
        EXPECT_EQ(RecordBytes(mod) + RecordBytes(mod + "\\maps\\coolmap.bsp"), ReadFileBytes(ArchiveFolder("coolmap") + "\\Files"));
        // Verify is clean right after it, as after every install.
        PlacedFileCheck check;
        ASSERT_TRUE(CheckPlacedFiles("coolmap", "gordon", check));
        EXPECT_EQ(std::vector<std::string>(), check.missing);
        EXPECT_EQ(std::vector<std::string>(), check.changed);
        RemoveTree(ArchiveFolder("coolmap"));
    }
}

TEST_F(InstallBSPTest, InstallingTwiceKeepsTwoRecords)
{
    ASSERT_EQ(0, Install(mMap.c_str(), "hl2"));
    ASSERT_EQ(0, Install(mMap.c_str(), "hl2"));
    const std::string mod = ModFolder("hl2", "coolmap");
    // The second install must not append: four records instead of two would fail here.
    EXPECT_EQ(RecordBytes(mod) + RecordBytes(mod + "\\maps\\coolmap.bsp"), ReadFileBytes(ArchiveFolder("coolmap") + "\\Files"));
}

TEST_F(InstallBSPTest, ShortNameKeepsItsWholeName)
{
    // The name is four characters long, just like the extension .bsp, so cutting four characters
    // without comparing them would leave an empty mod name.
    const std::string shortMap = mMaps / "a.bs";
    WriteTextFile(shortMap, "short");
    ASSERT_EQ(0, Install(shortMap.c_str(), "hl2"));
    EXPECT_EQ("short", ReadFileBytes(ModFolder("hl2", "a.bs") + "\\maps\\a.bs"));
    EXPECT_TRUE(PathExists(ArchiveFolder("a.bs") + "\\Files"));
}

TEST_F(InstallBSPTest, UnknownGameCopiesNothing)
{
    EXPECT_EQ(-1, Install(mMap.c_str(), "hl2ep2"));
    EXPECT_EQ(kFailed, reported);
    EXPECT_FALSE(PathExists(ArchiveFolder("coolmap")));
}

TEST_F(InstallBSPTest, MissingOrUnusableArgumentsFail)
{
    EXPECT_EQ(-1, Install(nullptr, "hl2"));
    EXPECT_EQ(kFailed, reported);
    EXPECT_EQ(-1, Install(mMap.c_str(), nullptr));
    EXPECT_EQ(kFailed, reported);
    EXPECT_EQ(-1, Install(mMap.c_str(), "hl2", nullptr));
    EXPECT_EQ(kFailed, reported);
    // Names that would lead out of the game's folder, or into the copy command.
    EXPECT_EQ(-1, Install((mMaps.Path() + "\\..").c_str(), "hl2"));
    // A map that is no file, and user names that are no plain folder names.
    CreateFolder(mMaps / "folder.bsp");
    EXPECT_EQ(-1, Install((mMaps / "folder.bsp").c_str(), "hl2"));
    EXPECT_EQ(-1, Install((mMaps / "missing.bsp").c_str(), "hl2"));
    for (const char* user : {"..", "*", "...", " ", "a\\b"})
        EXPECT_EQ(-1, Install(mMap.c_str(), "hl2", user)) << user;
    EXPECT_FALSE(PathExists(ArchiveFolder("folder")));
    EXPECT_FALSE(PathExists(ArchiveFolder("missing")));
    EXPECT_FALSE(PathExists(ModFolder("hl2", "folder")));
    EXPECT_EQ(-1, Install((mMaps.Path() + "\\a\" & echo x \"b.bsp").c_str(), "hl2"));
    EXPECT_EQ(kFailed, reported);
    // Has to come before the successful installs below, which create this very folder.
    EXPECT_FALSE(PathExists(ModFolder("hl2", "coolmap")));

    // Without a callback or a context nothing is reported, and the install runs.
    reported.clear();
    InstallProgress progress = {0, -1};
    EXPECT_EQ(0, InstallBSP(mMap.c_str(), "gordon", "hl2", nullptr, &progress));
    EXPECT_EQ(0, InstallBSP(mMap.c_str(), "gordon", "hl2", RecordProgress, nullptr));
    EXPECT_TRUE(reported.empty());
    // Still the starting value, so a missing callback also leaves the caller's struct untouched.
    EXPECT_EQ(-1, progress.percent);
}

// The mod folder is named after the map beside the game's own content
// folders: a map named after one of them, or after another mod, must not
// write into it. Windows drops trailing dots, so hl2..bsp would name hl2.
TEST_F(InstallBSPTest, NeverWritesIntoTheGameOrAnotherMod)
{
    struct Case {
        const char* map;
        const char* game;
        const char* folder;
    };
    for (const Case& c : {Case{"hl2.bsp", "hl2", "hl2"}, Case{"hl2..bsp", "hl2", "hl2"}, Case{"valve.bsp", "hl", "valve"},
                          Case{"othermod.bsp", "hl2", "othermod"}}) {
        SCOPED_TRACE(c.map);
        // The folder is given separately from the map because hl2..bsp has the stem hl2. with a
        // dot, yet lands in hl2.
        const std::string content = ModFolder(c.game, c.folder);
        // Both marker files bear names the installer writes itself, so an overwrite would show as
        // changed bytes.
        WriteTextFile(content + "\\gameinfo.txt", "the game's own");
        WriteTextFile(content + "\\liblist.gam", "the game's own");
        WriteTextFile(mMaps / c.map, "VBSP");
        EXPECT_EQ(-1, Install((mMaps / c.map).c_str(), c.game));
        EXPECT_EQ("the game's own", ReadFileBytes(content + "\\gameinfo.txt"));
        EXPECT_EQ("the game's own", ReadFileBytes(content + "\\liblist.gam"));
        EXPECT_FALSE(PathExists(content + "\\resource\\ClientScheme.res"));
        EXPECT_FALSE(PathExists(content + "\\maps\\" + c.map));
        EXPECT_FALSE(PathExists(ArchiveFolder(c.folder)));
    }
    // The same map over its own earlier install still works.
    ASSERT_EQ(0, Install(mMap.c_str(), "hl2"));
    // The mod folder and its gameinfo.txt already exist by now, so their presence alone must not
    // cause a refusal.
    EXPECT_EQ(0, Install(mMap.c_str(), "hl2"));
}

// Every record line must stay below the line reader's 260 characters, or the
// next rewrite of the records could not keep this map's record.
TEST_F(InstallBSPTest, MapWhoseRecordLineWouldBeTooLongIsRefused)
{
    // The stem appears twice in the installed path, so that path needs 2 * 200 + 10 characters on
    // top of the root, well past the limit.
    const std::string longMap = mMaps / (std::string(200, 'm') + ".bsp");
    WriteTextFile(longMap, "VBSP");
    EXPECT_EQ(-1, Install(longMap.c_str(), "hl2"));
    EXPECT_FALSE(PathExists(ArchiveFolder(std::string(200, 'm'))));
    EXPECT_FALSE(PathExists(ModFolder("hl2", std::string(200, 'm'))));
}

// The map's path in its mod folder is the longest line of its records: 259
// characters are kept, 260 are refused.
TEST_F(InstallBSPTest, RecordLineOf259CharactersIsKeptAnd260Refused)
{
    for (const size_t length : {size_t{259}, size_t{260}}) {
        SCOPED_TRACE(length);
        // root\stem\maps\stem.bsp grows by two a character of the stem; the
        // games' folders differ in length, so one of them fits either length.
        const char* game = nullptr;
        size_t stemLength = 0;
        for (const char* candidate : {"hl2", "portal", "portal2", "hl"}) {
            const size_t rest = length - ModFolder(candidate, "").size() - 10;
            if (!game && rest % 2 == 0) {
                game = candidate;
                stemLength = rest / 2;
            }
        }
        ASSERT_NE(nullptr, game);
        // Different letters keep the two rounds' mod and archive folders apart.
        const std::string stem(stemLength, length == 259 ? 'k' : 'r');
        const std::string map = mMaps / (stem + ".bsp");
        WriteTextFile(map, "VBSP");
        const std::string installed = ModFolder(game, stem) + "\\maps\\" + stem + ".bsp";
        // Checks the length arithmetic against the real path, so the verdict below is known to be
        // about exactly 259 or 260 characters.
        ASSERT_EQ(length, installed.size());

        EXPECT_EQ(length == 259 ? 0 : -1, Install(map.c_str(), game));
        EXPECT_EQ(length == 259, PathExists(installed));
        EXPECT_EQ(length == 259, PathExists(ArchiveFolder(stem)));
        RemoveTree(ArchiveFolder(stem));
        RemoveTree(ModFolder(game, stem));
    }
}

} // namespace
