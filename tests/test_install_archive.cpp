// InstallArchive end to end: real archives made by real tools, installed into
// a throwaway Steam installation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "CorStorePrefs.h"
#include "GameRootFolder.h"
#include "HostProgramFolder.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestText.h"
#include "TreeSnapshot.h"
#include "corworks.h"

namespace {

std::vector<int> reported;

void RecordProgress(InstallProgress* progress)
{
    reported.push_back(progress ? progress->percent : -1000);
}

std::string Utf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

class InstallArchiveTest : public testing::Test {
protected:
    void SetUp() override { RemoveTree(UserFolder()); }
    void TearDown() override { RemoveTree(UserFolder()); }

    static std::string UserFolder() { return TakeText(CorOSServices::GetInstallDataFolder("gordon")); }
    static std::string ArchiveFolder(const std::string& installedName) { return UserFolder() + "\\" + installedName; }
    static std::string Records(const std::string& installedName)
    {
        return ReadFileBytes(ArchiveFolder(installedName) + "\\Files");
    }
    static std::string GameRoot(const char* game) { return TakeText(GetGameRootFolder(game, "gordon")); }

    std::string MakeArchive(const std::string& name, const std::string& tool, const std::vector<FixtureItem>& items,
                            const std::string& switches = "")
    {
        const std::string path = downloads_ / name;
        if (switches.empty()) {
            EXPECT_EQ(0, MakeFixtureArchive(path, tool, items));
        } else {
            WriteFixtureTree(downloads_ / ("tree-of-" + name), items);
            EXPECT_EQ(0, MakeArchiveWith7zr(path, downloads_ / ("tree-of-" + name), switches));
        }
        return path;
    }

    int Install(const std::string& archive, const char* password = nullptr, const char* user = "gordon")
    {
        reported.clear();
        InstallProgress progress = {7, -1};
        const int result = InstallArchive(archive.c_str(), user, password, RecordProgress, &progress);
        EXPECT_EQ(7, progress.context);
        return result;
    }

    // Changes since before outside the folders an install may write to.
    static std::vector<std::string> ChangesOutside(const TreeSnapshot& before, std::vector<std::string> allowed)
    {
        allowed.push_back(CorOSServices::GetTempFolder());
        return ::ChangesOutside(TreeChanges(before, TakeDriveSnapshot()), allowed);
    }

    ScratchFolder steamFolder_{"steam"};
    SteamSandbox steam_{steamFolder_.Path()};
    ScratchFolder downloads_{"downloads"};
};

// A loose pack for a GoldSrc game, stored in the order a packer might
// choose: the maps first, then the folders that lead to them.
TEST_F(InstallArchiveTest, LoosePackIsPlacedByFileTypeWithRecordsMarkerAndGameList)
{
    const std::string archive = MakeArchive(
        "hl1-pack.rar", "rar4",
        {FixtureFile("pack\\maps\\a.bsp", "map a"), FixtureFile("pack\\maps\\graphs\\a.ain", "graph a"),
         FixtureFile("pack\\maps\\b.bsp", "map b"), FixtureFolder("pack\\maps"),
         FixtureFile("pack\\sound\\ambient\\wind.wav", "wind"), FixtureFolder("pack\\sound\\ambient"),
         FixtureFolder("pack\\sound"), FixtureFile("pack\\halflife.wad", "wad"), FixtureFile("pack\\Read Me.txt", "hi"),
         FixtureFolder("pack"), FixtureFile("pack\\models\\crate.mdl", "crate")});
    ASSERT_EQ(0, Install(archive));

    // 11 entries; pack\maps and pack lead to the first map and are skipped.
    EXPECT_EQ((std::vector<int>{0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 100}), reported);
    const std::string target = GameRoot("hl") + "\\hl1-pack.rar";
    EXPECT_EQ("map a", ReadFileBytes(target + "\\maps\\a.bsp"));
    EXPECT_EQ("map b", ReadFileBytes(target + "\\maps\\b.bsp"));
    EXPECT_EQ("graph a", ReadFileBytes(target + "\\maps\\graphs\\a.ain"));
    EXPECT_EQ("wind", ReadFileBytes(target + "\\sound\\wind.wav"));          // by type, flat
    EXPECT_EQ("wind", ReadFileBytes(target + "\\sound\\ambient\\wind.wav")); // the folder entry pack\sound
    EXPECT_EQ("wind", ReadFileBytes(target + "\\ambient\\wind.wav"));        // the folder entry pack\sound\ambient
    EXPECT_EQ("wad", ReadFileBytes(target + "\\halflife.wad"));
    EXPECT_EQ("hi", ReadFileBytes(target + "\\read me.txt"));
    EXPECT_EQ("crate", ReadFileBytes(target + "\\models\\crate.mdl"));
    EXPECT_FALSE(PathExists(target + "\\pack"));
    EXPECT_FALSE(PathExists(target + "\\maps\\maps"));

    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\maps\\a.bsp") + RecordBytes(target + "\\maps\\b.bsp"),
              Records("hl1-pack.rar"));
    EXPECT_TRUE(PathExists(ArchiveFolder("hl1-pack.rar") + "\\Corvan\\hl.bundle"));
    EXPECT_EQ(WithCrLf("game \"hl1-pack.rar\"\nurl_info \"\"\nurl_dl \"\"\nversion \"1.0\"\nhlversion \"1101\"\n"
                       "type \"single\"\ngamedll \"..\\valve\\dlls\\hl.dll\"\ncldll \"0\""),
              ReadFileBytes(target + "\\liblist.gam"));

    // Installing again appends a second set of records.
    ASSERT_EQ(0, Install(archive));
    const std::string once = RecordBytes(target) + RecordBytes(target + "\\maps\\a.bsp") + RecordBytes(target + "\\maps\\b.bsp");
    EXPECT_EQ(once + once, Records("hl1-pack.rar"));
}

// A map at the top level makes the maps prefix its own path: a folder of the
// map's name is content of its own, not the way to the map.
TEST_F(InstallArchiveTest, LoosePackKeepsAFolderNamedLikeItsMap)
{
    const std::string archive = MakeArchive("hl1-coolmap.rar", "rar4",
                                            {FixtureFile("coolmap.bsp", "map"), FixtureFile("coolmap.txt", "notes"),
                                             FixtureFile("coolmap\\extra.cfg", "extra"), FixtureFolder("coolmap")});
    ASSERT_EQ(0, Install(archive));
    const std::string target = GameRoot("hl") + "\\hl1-coolmap.rar";
    EXPECT_EQ("map", ReadFileBytes(target + "\\maps\\coolmap.bsp"));
    EXPECT_EQ("notes", ReadFileBytes(target + "\\coolmap.txt"));
    EXPECT_EQ("extra", ReadFileBytes(target + "\\coolmap\\extra.cfg"));
    EXPECT_EQ((std::vector<int>{0, 25, 50, 75, 100, 100}), reported);
}

const char kTokensHeader[] = "\"lang\"\r\n{\r\n\"Language\" \"English\"\r\n\"Tokens\"\r\n{\r\n";

TEST_F(InstallArchiveTest, SourceModGoesToSourceModsWithUpgradedGameInfoAndRenamedTitles)
{
    const std::string gameInfo = "\"GameInfo\"\r\n{\r\n\tgame \"My Mod\"\r\n\tFileSystem\r\n\t{\r\n\t\tSearchPaths\r\n"
                                 "\t\t{\r\n\t\t\tGame |gameinfo_path|.\r\n\t\t}\r\n\t}\r\n}\r\n";
    const std::string titles = std::string(kTokensHeader) + "\"MyMod_Chapter1_Title\" \"One\"\r\n}\r\n}\r\n";
    const std::string archive = MakeArchive(
        "hl2-mymod.7z", "7zr",
        {FixtureFile("MyMod\\GameInfo.txt", gameInfo), FixtureFile("MyMod\\resource\\mymod_english.txt", Utf16(titles)),
         FixtureFile("MyMod\\cfg\\skill.cfg", "skill"), FixtureFile("MyMod\\Maps\\a.bsp", "map a"),
         FixtureFile("MyMod\\Maps\\a.nav", "nav"), FixtureFile("MyMod\\Maps\\Graphs\\a.ain", "graph")});
    ASSERT_EQ(0, Install(archive));

    // Root entries gameinfo.txt, resource and cfg; map files a.bsp and a.ain.
    EXPECT_EQ((std::vector<int>{0, 20, 40, 60, 80, 100, 100}), reported);
    const std::string target = steam_.SourceModsFolder() + "\\hl2-mymod.7z";
    EXPECT_EQ("map a", ReadFileBytes(target + "\\Maps\\a.bsp"));
    EXPECT_EQ("graph", ReadFileBytes(target + "\\Maps\\Graphs\\a.ain"));
    EXPECT_FALSE(PathExists(target + "\\Maps\\a.nav"));
    EXPECT_FALSE(PathExists(target + "\\mymod"));
    EXPECT_EQ("skill", ReadFileBytes(target + "\\cfg\\skill.cfg"));

    EXPECT_EQ(gameInfo, ReadFileBytes(target + "\\GameInfo.txt.backup.txt"));
    const std::string searchPath = TakeStorePrefsText(CorStorePrefs::GetSearchPathForGame("hl2"));
    EXPECT_NE(std::string::npos, ReadFileBytes(target + "\\GameInfo.txt").find(WithCrLf(searchPath)));
    EXPECT_EQ(Utf16(std::string(kTokensHeader) + "\"hl2-mymod.7z_Chapter1_Title\" \"One\"\r\n}\r\n}\r\n"),
              ReadFileBytes(target + "\\resource\\hl2-mymod.7z_english.txt"));
    EXPECT_EQ(Utf16(titles), ReadFileBytes(target + "\\resource\\mymod_english.txt"));

    EXPECT_EQ(RecordBytes(target), Records("hl2-mymod.7z")); // a mod records no maps
    EXPECT_TRUE(PathExists(ArchiveFolder("hl2-mymod.7z") + "\\Corvan\\hl2.mod"));
}

// The front end ships chapter pictures in "resources" beside its program.
class ChapterPictures {
public:
    explicit ChapterPictures(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            WriteTextFile(folder_ + "\\" + name, "picture " + name);
    }
    ~ChapterPictures() { RemoveTree(folder_); }

private:
    std::string folder_ = GetHostProgramFolder() + "\\resources";
};

TEST_F(InstallArchiveTest, SourceBundleBecomesAModWithOneChapterPerMap)
{
    const std::string gameRoot = GameRoot("hl2");
    WriteTextFile(gameRoot + "\\cfg\\config.cfg", "bind w +forward\r\n");
    const ChapterPictures pictures({"chapter1.vmt", "chapter1.vtf", "chapter3.vmt"});
    const std::string archive = MakeArchive(
        "hl2-three.rar", "rar4",
        {FixtureFile("maps\\a.bsp", "map a"), FixtureFile("maps\\b.bsp", "map b"), FixtureFile("maps\\c.bsp", "map c"),
         FixtureFolder("maps"), FixtureFile("materials\\x.vmt", "vmt"), FixtureFolder("materials")});
    ASSERT_EQ(0, Install(archive));

    // A bundle for hl2 installs as a mod; root entry materials, three maps.
    EXPECT_EQ((std::vector<int>{0, 25, 50, 75, 100, 100}), reported);
    const std::string target = steam_.SourceModsFolder() + "\\hl2-three.rar";
    EXPECT_EQ("vmt", ReadFileBytes(target + "\\materials\\x.vmt"));
    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\Maps\\a.bsp") + RecordBytes(target + "\\Maps\\b.bsp") +
                  RecordBytes(target + "\\Maps\\c.bsp"),
              Records("hl2-three.rar"));
    EXPECT_TRUE(PathExists(ArchiveFolder("hl2-three.rar") + "\\Corvan\\hl2.bundle"));

    EXPECT_NE(std::string::npos, ReadFileBytes(target + "\\gameinfo.txt").find("game \"hl2-three.rar\""));
    EXPECT_TRUE(PathExists(target + "\\resource\\ClientScheme.res"));
    EXPECT_EQ(Utf16("\"lang\" \n{\n \"Language\" \"English\" \n\"Tokens\" \n{ \n"
                    "\"hl2-three.rar_Chapter1_Title\" \"a\" \n\"hl2-three.rar_Chapter2_Title\" \"b\" \n"
                    "\"hl2-three.rar_Chapter3_Title\" \"c\" \n}\n}\n"),
              ReadFileBytes(target + "\\resource\\hl2-three.rar_english.txt"));
    EXPECT_EQ("map a", ReadFileBytes(target + "\\cfg\\chapter1.cfg"));
    EXPECT_EQ("map b", ReadFileBytes(target + "\\cfg\\chapter2.cfg"));
    EXPECT_EQ("map c", ReadFileBytes(target + "\\cfg\\chapter3.cfg"));
    EXPECT_FALSE(PathExists(target + "\\cfg\\chapter4.cfg"));
    EXPECT_EQ("bind w +forward\r\n\r\nsv_unlockedchapters \"15\"\r\n", ReadFileBytes(target + "\\cfg\\config.cfg"));
    EXPECT_EQ("a\r\nb\r\nc\r\n", ReadFileBytes(target + "\\maplist.txt"));

    const std::string chapters = target + "\\materials\\vgui\\chapters\\";
    EXPECT_EQ("picture chapter1.vmt", ReadFileBytes(chapters + "chapter1.vmt"));
    EXPECT_EQ("picture chapter1.vtf", ReadFileBytes(chapters + "chapter1.vtf"));
    EXPECT_EQ("picture chapter3.vmt", ReadFileBytes(chapters + "chapter3.vmt"));
    EXPECT_FALSE(PathExists(chapters + "chapter2.vmt"));
    EXPECT_FALSE(PathExists(chapters + "chapter3.vtf"));
}

// hl2ep2 is not installed in the sandbox: its bundles still install as mods,
// but there is no game configuration to start the unlock setting from.
TEST_F(InstallArchiveTest, UnlockSettingWithoutGameRootKeepsWhatTheConfigHeld)
{
    const std::string archive = MakeArchive("hl2-ep2-x.rar", "rar4", {FixtureFile("maps\\a.bsp", "map a")});
    ASSERT_EQ(0, Install(archive));
    const std::string config = steam_.SourceModsFolder() + "\\hl2-ep2-x.rar\\cfg\\config.cfg";
    EXPECT_EQ("\r\nsv_unlockedchapters \"15\"\r\n", ReadFileBytes(config));
    ASSERT_EQ(0, Install(archive));
    EXPECT_EQ("\r\nsv_unlockedchapters \"15\"\r\n\r\nsv_unlockedchapters \"15\"\r\n", ReadFileBytes(config));
}

TEST_F(InstallArchiveTest, GoldSrcModKeepsItsOwnGameListAndRecordsNoMaps)
{
    const std::string liblist = "game \"My Mod\"\r\ngamedll \"dlls\\mymod.dll\"\r\n";
    const std::string archive = MakeArchive(
        "hl1-mymod.zip", "infozip",
        {FixtureFile("mymod\\liblist.gam", liblist), FixtureFile("mymod\\dlls\\mymod.dll", "dll"),
         FixtureFile("mymod\\maps\\x.bsp", "map x"), FixtureFile("mymod\\mymod.wad", "wad")});
    ASSERT_EQ(0, Install(archive));

    const std::string target = GameRoot("hl") + "\\hl1-mymod.zip";
    EXPECT_EQ(liblist, ReadFileBytes(target + "\\liblist.gam"));
    EXPECT_EQ("dll", ReadFileBytes(target + "\\dlls\\mymod.dll"));
    EXPECT_EQ("wad", ReadFileBytes(target + "\\mymod.wad"));
    EXPECT_EQ("map x", ReadFileBytes(target + "\\Maps\\x.bsp"));
    EXPECT_EQ(RecordBytes(target), Records("hl1-mymod.zip"));
    EXPECT_TRUE(PathExists(ArchiveFolder("hl1-mymod.zip") + "\\Corvan\\hl.HL1_MOD"));
    EXPECT_EQ((std::vector<int>{0, 25, 50, 75, 100, 100}), reported);
}

TEST_F(InstallArchiveTest, ArchiveWithItsOwnMarkerGetsNoMarkerFromTheInstaller)
{
    const std::string archive =
        MakeArchive("citadel.7z", "7zr",
                    {FixtureFile("Corvan\\hl2.bundle", ""), FixtureFile("maps\\a.bsp", "map a"),
                     FixtureFile("materials\\x.vmt", "vmt")});
    ASSERT_EQ(0, Install(archive));
    // The marker names the game: an hl2 bundle, installed as a mod.
    const std::string target = steam_.SourceModsFolder() + "\\citadel.7z";
    EXPECT_EQ("map a", ReadFileBytes(target + "\\Maps\\a.bsp"));
    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\Maps\\a.bsp"), Records("citadel.7z"));
    EXPECT_FALSE(PathExists(ArchiveFolder("citadel.7z") + "\\Corvan"));
}

TEST_F(InstallArchiveTest, ProgressWithoutContextOrWithoutCallback)
{
    const std::string archive =
        MakeArchive("hl1-two.rar", "rar4", {FixtureFile("a.bsp", "a"), FixtureFile("b.wav", "b")});
    reported.clear();
    ASSERT_EQ(0, InstallArchive(archive.c_str(), "gordon", nullptr, RecordProgress, nullptr));
    EXPECT_EQ((std::vector<int>{-1000, -1000}), reported); // start and end, with a null record

    reported.clear();
    InstallProgress progress = {3, -1};
    ASSERT_EQ(0, InstallArchive(archive.c_str(), "gordon", nullptr, nullptr, &progress));
    EXPECT_EQ(100, progress.percent);
    EXPECT_EQ(3, progress.context);
    EXPECT_TRUE(reported.empty());
}

// Archives without a target folder are refused before anything is written:
// nothing would be placed relative to the current drive.
TEST_F(InstallArchiveTest, ArchiveWithoutTargetFolderIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        const char* tool;
        std::vector<FixtureItem> items;
    };
    const Case cases[] = {
        {"pack of archives", "7zr", {FixtureFile("readme.txt"), FixtureFile("a.zip"), FixtureFile("b.7z")}},
        {"bundle for no game", "7zr", {FixtureFile("maps\\a.bsp"), FixtureFile("materials\\x.vmt")}},
        {"swarm-bundle for a game not installed", "7zr", {FixtureFile("maps\\a.bsp")}},
        {"not an archive", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name).substr(0, std::string(c.name).find(' ')) + ".7z";
        const std::string archive = *c.tool ? MakeArchive(name, c.tool, c.items) : downloads_ / "notes.txt";
        const TreeSnapshot before = TakeDriveSnapshot();
        EXPECT_EQ(-1, Install(archive));
        EXPECT_EQ(std::vector<int>{0}, reported);
        EXPECT_EQ(std::vector<std::string>(), ChangesOutside(before, {}));
    }
}

TEST_F(InstallArchiveTest, UserNameMustBeOnePlainFolderName)
{
    const std::string archive = MakeArchive("hl1-x.rar", "rar4", {FixtureFile("a.bsp")});
    const TreeSnapshot before = TakeDriveSnapshot();
    for (const char* user : {"..\\x", ".", "..", "a\\b", "a/b", "C:x", ""}) {
        SCOPED_TRACE(user);
        EXPECT_EQ(-1, Install(archive, nullptr, user));
        EXPECT_TRUE(reported.empty());
    }
    EXPECT_EQ(-1, Install(archive, nullptr, nullptr));
    EXPECT_EQ(-1, Install("", nullptr, "gordon"));
    EXPECT_EQ(-1, InstallArchive(nullptr, "gordon", nullptr, RecordProgress, nullptr));
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(std::vector<std::string>(), ChangesOutside(before, {}));
}

// A zip whose names are readable but whose files are encrypted lists with any
// password and fails only at extraction.
TEST_F(InstallArchiveTest, FailedExtractionRecordsNothingAndLeavesAnEarlierInstallAlone)
{
    const std::string archive = MakeArchive(
        "hl2-locked.zip", "7zr", {FixtureFile("maps\\a.bsp", "map a"), FixtureFile("materials\\x.vmt", "vmt")},
        "-tzip -pOpen-Sesame");
    const std::string target = steam_.SourceModsFolder() + "\\hl2-locked.zip";

    TreeSnapshot before = TakeDriveSnapshot();
    for (const char* password : {"wrong", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(e7Z_EXTRACT_FAILED, Install(archive, password));
        EXPECT_EQ(std::vector<int>{0}, reported);
    }
    EXPECT_EQ(std::vector<std::string>(), ChangesOutside(before, {}));
    EXPECT_FALSE(PathExists(ArchiveFolder("hl2-locked.zip")));
    EXPECT_FALSE(PathExists(target));

    ASSERT_EQ(0, Install(archive, "Open-Sesame"));
    EXPECT_EQ("map a", ReadFileBytes(target + "\\Maps\\a.bsp"));
    before = TakeDriveSnapshot();
    const std::string records = Records("hl2-locked.zip");
    EXPECT_EQ(e7Z_EXTRACT_FAILED, Install(archive, "wrong"));
    EXPECT_EQ(std::vector<int>{0}, reported);
    EXPECT_EQ(std::vector<std::string>(), ChangesOutside(before, {}));
    EXPECT_EQ(records, Records("hl2-locked.zip"));
}

// Entry names that would lead out of the target folder, or that the command
// interpreter would act on, are not placed and leave no record; the rest of
// the archive is installed.
TEST_F(InstallArchiveTest, EntriesThatWouldLeaveTheTargetAreNotPlacedNorRecorded)
{
    const std::string archive = MakeArchive(
        "hl1-hostile.rar", "rar4",
        {FixtureFile("maps\\good.bsp", "good"), FixtureFile("..\\..\\evil.bsp", "evil"),
         FixtureFile("\\root.bsp", "root"), FixtureFile("C:evil.bsp", "drive"),
         FixtureFile("maps\\%TEMP%.bsp", "percent"), FixtureFile("maps\\a\"b.bsp", "quote"),
         FixtureFile("maps\\..\\..\\up.wav", "up"), FixtureFile("sound\\ok.wav", "ok")});
    const TreeSnapshot before = TakeDriveSnapshot();
    ASSERT_EQ(0, Install(archive));

    const std::string target = GameRoot("hl") + "\\hl1-hostile.rar";
    EXPECT_EQ("good", ReadFileBytes(target + "\\maps\\good.bsp"));
    EXPECT_EQ("ok", ReadFileBytes(target + "\\sound\\ok.wav"));
    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\maps\\good.bsp"), Records("hl1-hostile.rar"));
    EXPECT_EQ(std::vector<std::string>(), ChangesOutside(before, {target, UserFolder()}));
    EXPECT_EQ((std::vector<int>{0, 12, 25, 100}), reported); // one notification per entry placed
}

// Where a file stands in the way of a destination folder, the entries for it
// are not placed and not recorded, and the install still ends.
TEST_F(InstallArchiveTest, FileInTheWayOfADestinationFolderKeepsItsEntriesOut)
{
    const std::string target = GameRoot("hl") + "\\hl1-blocked.rar";
    WriteTextFile(target + "\\maps", "a file named maps");
    WriteTextFile(target + "\\ambient\\deep", "a file named deep");
    const std::string archive = MakeArchive(
        "hl1-blocked.rar", "rar4",
        {FixtureFile("a.bsp", "map a"), FixtureFile("ambient\\deep\\wind.txt", "wind"), FixtureFolder("ambient\\deep"),
         FixtureFolder("ambient"), FixtureFile("readme.txt", "hi")});
    ASSERT_EQ(0, Install(archive));

    EXPECT_EQ("a file named maps", ReadFileBytes(target + "\\maps"));
    EXPECT_EQ("a file named deep", ReadFileBytes(target + "\\ambient\\deep"));
    EXPECT_EQ("hi", ReadFileBytes(target + "\\readme.txt"));
    EXPECT_EQ("wind", ReadFileBytes(target + "\\wind.txt"));
    EXPECT_EQ("wind", ReadFileBytes(target + "\\deep\\wind.txt"));
    EXPECT_EQ(RecordBytes(target), Records("hl1-blocked.rar"));
    // Placed: ambient\deep\wind.txt, the folder ambient\deep, readme.txt.
    EXPECT_EQ((std::vector<int>{0, 20, 40, 60, 100}), reported);
}

} // namespace
