// InstallArchive end to end: real archives made by real tools, installed into
// a throwaway Steam installation.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveFixtures.h"
#include "ChildTestRun.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "CorStorePrefs.h"
#include "GameRootFolder.h"
#include "HostProgramFolder.h"
#include "InstallLogFile.h"
#include "InstallManifest.h"
#include "PlacedFileCheck.h"
#include "ProcessStart.h"
#include "SteamSandbox.h"
#include "TargetIndex.h"
#include "TestFiles.h"
#include "TestText.h"
#include "TreeSnapshot.h"
#include "ZipWriter.h"
#include "corworks.h"

namespace {

// Shared by the callback and the tests. InstallArchive takes a plain function, so the percentages
// have to be collected outside the fixture. Install() empties the list before each run; a test
// that calls InstallArchive directly has to clear it itself, or it sees the values of the run
// before.
std::vector<int> reported;

void RecordProgress(InstallProgress* progress)
{
    // A null record is noted as -1000, which can be mistaken neither for a percentage nor for the
    // -1 that Install() starts with.
    reported.push_back(progress ? progress->percent : -1000);
}

// Uninstalling starts its deletions and returns; they end in their time.
bool WaitUntilGone(const std::string& path)
{
    // At most 2400 rounds of 50 ms, two minutes of sleeping in all. A path that is already gone
    // costs no wait.
    for (int waited = 0; waited < 120000 && PathExists(path); waited += 50)
        Sleep(50);
    // Asked once more after the loop, because the loop may also have ended by running out of time.
    return !PathExists(path);
}

// Gives little-endian UTF-16 with its byte order mark by putting a zero byte after each char, so
// it holds for ASCII text alone. "a" becomes FF FE 61 00.
std::string Utf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        // Appended as a single char: a string literal holding just the zero would count as empty
        // and add nothing.
        bytes += '\0';
    }
    return bytes;
}

// Gives each test a Steam installation and a download folder of its own, and clears gordon's
// records before and after it. Tests usually pack an archive with MakeArchive(), run it through
// Install(), and then compare the placed files, the record file, the marker and the reported
// percentages. The record folder lies outside the scratch folders, so it needs the explicit
// removal in SetUp and TearDown.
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

    // Packs the items into the download folder and returns the archive's path. The file name
    // matters, since it becomes the name of the target folder and its prefix, such as hl1- or
    // hl2-, leads to the game. Failures are reported with EXPECT, as the fatal ASSERT forms need a
    // function that returns void.
    std::string MakeArchive(const std::string& name, const std::string& tool, const std::vector<FixtureItem>& items,
                            const std::string& switches = "")
    {
        const std::string path = downloads_ / name;
        if (switches.empty()) {
            EXPECT_EQ(0, MakeFixtureArchive(path, tool, items));
        } else {
            // With switches the tool argument plays no part: the files are written to a tree named
            // after the archive and packed by 7zr. The name in the tree's path keeps two archives
            // of one test from sharing a tree.
            WriteFixtureTree(downloads_ / ("tree-of-" + name), items);
            EXPECT_EQ(0, MakeArchiveWith7zr(path, downloads_ / ("tree-of-" + name), switches));
        }
        return path;
    }

    // Runs one install with callback and progress record, and leaves its percentages in reported.
    // The status is returned unjudged, so that callers can expect refusals as well.
    int Install(const std::string& archive, const char* password = nullptr, const char* user = "gordon")
    {
        reported.clear();
        InstallProgress progress = {7, -1};
        const int result = InstallArchive(archive.c_str(), user, password, RecordProgress, &progress);
        // The context belongs to the caller: it must come back as 7 whether the install succeeded,
        // failed or was refused.
        EXPECT_EQ(7, progress.context);
        return result;
    }

    // Changes since before outside the folders an install may write to.
    static std::vector<std::string> ChangesOutside(const TreeSnapshot& before, std::vector<std::string> allowed)
    {
        allowed.push_back(CorOSServices::GetTempFolder());
        // The leading :: is needed: inside the class the plain name finds this member, which hides
        // the free function with the other parameters.
        return ::ChangesOutside(TreeChanges(before, TakeDriveSnapshot()), allowed);
    }

    // The order of these members counts: the sandbox is built from the folder's path, so the
    // folder has to be constructed before it and destroyed after it.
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
        {FixtureFile("pack\\maps\\a.bsp", "map a"), FixtureFile("pack\\a.ain", "graph a"),
         FixtureFile("pack\\maps\\b.bsp", "map b"), FixtureFolder("pack\\maps"),
         FixtureFile("pack\\sound\\ambient\\wind.wav", "wind"), FixtureFolder("pack\\sound\\ambient"),
         FixtureFolder("pack\\sound"), FixtureFile("pack\\halflife.wad", "wad"), FixtureFile("pack\\Read Me.txt", "hi"),
         FixtureFolder("pack"), FixtureFile("pack\\models\\crate.mdl", "crate")});
    ASSERT_EQ(0, Install(archive));

    // Seven files, each placed once; then the end.
    EXPECT_EQ((std::vector<int>{0, 14, 28, 42, 57, 71, 85, 100, 100}), reported);
    const std::string target = GameRoot("hl") + "\\hl1-pack.rar";
    EXPECT_EQ("map a", ReadFileBytes(target + "\\maps\\a.bsp"));
    EXPECT_EQ("map b", ReadFileBytes(target + "\\maps\\b.bsp"));
    EXPECT_EQ("graph a", ReadFileBytes(target + "\\maps\\graphs\\a.ain"));
    EXPECT_EQ("wind", ReadFileBytes(target + "\\sound\\ambient\\wind.wav")); // its path from its type's folder
    EXPECT_FALSE(PathExists(target + "\\sound\\wind.wav"));
    EXPECT_FALSE(PathExists(target + "\\ambient"));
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
    EXPECT_EQ((std::vector<int>{0, 33, 66, 100, 100}), reported);
}

// Opens both the titles that are packed and the titles that are expected, so the two differ in
// nothing but the token line.
const char kTokensHeader[] = "\"lang\"\r\n{\r\n\"Language\" \"English\"\r\n\"Tokens\"\r\n{\r\n";

TEST_F(InstallArchiveTest, SourceModGoesToSourceModsWithUpgradedGameInfoAndRenamedTitles)
{
    const std::string gameInfo = "\"GameInfo\"\r\n{\r\n\tgame \"My Mod\"\r\n\tFileSystem\r\n\t{\r\n\t\tSearchPaths\r\n"
                                 "\t\t{\r\n\t\t\tGame |gameinfo_path|.\r\n\t\t}\r\n\t}\r\n}\r\n";
    // The token starts with the mod's own folder name. After the install that folder is named
    // after the archive, so the prefix has to change with it.
    const std::string titles = std::string(kTokensHeader) + "\"MyMod_Chapter1_Title\" \"One\"\r\n}\r\n}\r\n";
    const std::string archive = MakeArchive(
        "hl2-mymod.7z", "7zr",
        {FixtureFile("MyMod\\GameInfo.txt", gameInfo), FixtureFile("MyMod\\resource\\mymod_english.txt", Utf16(titles)),
         FixtureFile("MyMod\\cfg\\skill.cfg", "skill"), FixtureFile("MyMod\\Maps\\a.bsp", "map a"),
         FixtureFile("MyMod\\Maps\\a.nav", "nav"), FixtureFile("MyMod\\Maps\\Graphs\\a.ain", "graph")});
    // Six things are counted, so the steps are 100 / 6 = 16, 200 / 6 = 33 and so on up to 100 for
    // the sixth, followed by the 100 of the end.
    ASSERT_EQ(0, Install(archive));

    // Root entries gameinfo.txt, resource and cfg; a.nav of the maps folder;
    // map files a.bsp and a.ain.
    EXPECT_EQ((std::vector<int>{0, 16, 33, 50, 66, 83, 100, 100}), reported);
    // A Source mod goes below the SourceMods folder, while the GoldSrc archives of this fixture go
    // below the game's own root.
    const std::string target = steam_.SourceModsFolder() + "\\hl2-mymod.7z";
    EXPECT_EQ("map a", ReadFileBytes(target + "\\Maps\\a.bsp"));
    EXPECT_EQ("graph", ReadFileBytes(target + "\\Maps\\Graphs\\a.ain"));
    EXPECT_EQ("nav", ReadFileBytes(target + "\\Maps\\a.nav"));
    EXPECT_FALSE(PathExists(target + "\\mymod"));
    EXPECT_EQ("skill", ReadFileBytes(target + "\\cfg\\skill.cfg"));

    // The backup has to equal the shipped file byte for byte, which shows that it was taken before
    // the search paths were put in.
    EXPECT_EQ(gameInfo, ReadFileBytes(target + "\\GameInfo.txt.backup.txt"));
    // The expected search path is fetched from the preferences instead of being spelled out, so a
    // change there does not break this test.
    const std::string searchPath = TakeStorePrefsText(CorStorePrefs::GetSearchPathForGame("hl2"));
    EXPECT_NE(std::string::npos, ReadFileBytes(target + "\\GameInfo.txt").find(WithCrLf(searchPath)));
    // Both the file name and the token prefix now follow the archive's name. Comparing the whole
    // file also shows that the byte order mark and the header came through unchanged.
    EXPECT_EQ(Utf16(std::string(kTokensHeader) + "\"hl2-mymod.7z_Chapter1_Title\" \"One\"\r\n}\r\n}\r\n"),
              ReadFileBytes(target + "\\resource\\hl2-mymod.7z_english.txt"));
    // The renamed titles are an additional file: the one from the archive stays under its old name
    // with its old tokens.
    EXPECT_EQ(Utf16(titles), ReadFileBytes(target + "\\resource\\mymod_english.txt"));

    EXPECT_EQ(RecordBytes(target), Records("hl2-mymod.7z")); // a mod records no maps
    EXPECT_TRUE(PathExists(ArchiveFolder("hl2-mymod.7z") + "\\Corvan\\hl2.mod"));
}

// Real mods ship the SDK's own resource files beside theirs, name their file
// freely and spell their chapter keys as they like: the chapter titles still
// arrive under the installed name.
struct ResourceFile {
    const char* name; // below the mod's resource folder
    const char* key;  // the one key it holds
};

struct ModTitlesCase {
    const char* name;
    const char* modFolder;
    std::vector<ResourceFile> files; // in the order the archive lists them
    const char* arrivingKey;         // the key that arrives, after the installed name when renamed
    bool renamed;
};

void PrintTo(const ModTitlesCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string OneKeyTitles(const std::string& key)
{
    return std::string(kTokensHeader) + "\"" + key + "\" \"One\"\r\n}\r\n}\r\n";
}

class ModTitles : public InstallArchiveTest, public testing::WithParamInterface<ModTitlesCase> {};

TEST_P(ModTitles, ArriveUnderTheInstalledName)
{
    const ModTitlesCase& c = GetParam();
    const std::string folder = c.modFolder;
    std::vector<FixtureItem> items = {FixtureFile(folder + "\\gameinfo.txt", "\"GameInfo\"\r\n{\r\n}\r\n"),
                                      FixtureFile(folder + "\\maps\\a.bsp", "map")};
    for (const ResourceFile& file : c.files)
        items.push_back(FixtureFile(folder + "\\resource\\" + file.name, Utf16(OneKeyTitles(file.key))));
    ASSERT_EQ(0, Install(MakeArchive(c.name, "7zr", items)));

    const std::string target = steam_.SourceModsFolder() + "\\" + c.name;
    const std::string key = c.renamed ? std::string(c.name) + c.arrivingKey : c.arrivingKey;
    EXPECT_EQ(Utf16(OneKeyTitles(key)), ReadFileBytes(target + "\\resource\\" + c.name + "_english.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Mods, ModTitles,
    testing::Values(
        ModTitlesCase{"hl2-test-lab.zip",
                      "test-lab",
                      {{"chat_english.txt", "Chat_Hint"}, {"test-lab_english.txt", "Lab_Chapter1_Title"}},
                      "_Chapter1_Title",
                      true},
        ModTitlesCase{"hl2-speedless.zip",
                      "speedless",
                      {{"hl2_english.txt", "HL2_Chapter1_Title"}, {"hl2_speedless_english.txt", "Fast_Chapter1_Title"}},
                      "_Chapter1_Title",
                      true},
        ModTitlesCase{"hl2-ordinary.zip",
                      "Ordinary",
                      {{"gameui_english.txt", "GameUI_Hint"}, {"Ordinary_english.txt", "Ordinary_Chapter1_Title"}},
                      "_Chapter1_Title",
                      true},
        // Neither is named after the mod: the one with the chapter keys is
        // the mod's, though another of its own sorts first.
        ModTitlesCase{"hl2-keyed.zip",
                      "keyed",
                      {{"aaa_english.txt", "Aaa_Hint"}, {"mymod_ui_english.txt", "MYMOD_Chapter1_Title"}},
                      "_Chapter1_Title",
                      true},
        ModTitlesCase{"hl2-capitals.zip",
                      "capitals",
                      {{"aaa_english.txt", "Aaa_Hint"}, {"mymod_ui_english.txt", "MYMOD_CHAPTER1_TITLE"}},
                      "_CHAPTER1_TITLE",
                      true},
        ModTitlesCase{"hl2-lower.zip",
                      "lower",
                      {{"aaa_english.txt", "Aaa_Hint"},
                       {"bbb_english.txt", "Bbb_Hint"},
                       {"mymod_ui_english.txt", "mymod_chapter1_title"}},
                      "_chapter1_title",
                      true},
        // No file holds chapter keys: the first of the mod's own is taken.
        ModTitlesCase{"hl2-keyless.zip",
                      "keyless",
                      {{"aaa_english.txt", "Aaa_Hint"}, {"mymod_ui_english.txt", "Ui_Hint"}},
                      "Aaa_Hint",
                      false}),
    [](const testing::TestParamInfo<ModTitlesCase>& param) { return ParamName(param.index, param.param.name); });

// The content root is the folder that holds maps, also when the archive
// lists an entry deeper inside maps first: the mod's own files come from it.
TEST_F(InstallArchiveTest, ModWhoseFirstMapsEntryLiesInASubFolderKeepsItsRoot)
{
    const std::string gameInfo = "\"GameInfo\"\r\n{\r\n}\r\n";
    const std::string archive = MakeArchive(
        "hl2-deepmod.rar", "rar4",
        {FixtureFile("DeepMod\\maps\\graphs\\a.ain", "graph"), FixtureFile("DeepMod\\maps\\a.bsp", "map a"),
         FixtureFile("DeepMod\\gameinfo.txt", gameInfo), FixtureFile("DeepMod\\cfg\\skill.cfg", "skill")});
    ASSERT_EQ(0, Install(archive));

    const std::string target = steam_.SourceModsFolder() + "\\hl2-deepmod.rar";
    EXPECT_TRUE(PathExists(target + "\\gameinfo.txt"));
    EXPECT_EQ(gameInfo, ReadFileBytes(target + "\\gameinfo.txt.backup.txt"));
    EXPECT_EQ("skill", ReadFileBytes(target + "\\cfg\\skill.cfg"));
    EXPECT_EQ("map a", ReadFileBytes(target + "\\Maps\\a.bsp"));
    EXPECT_EQ("graph", ReadFileBytes(target + "\\Maps\\Graphs\\a.ain"));
    EXPECT_FALSE(PathExists(target + "\\deepmod"));
}

// The front end ships chapter pictures in "resources" beside its program.
class ChapterPictures {
public:
    // Writes one file per name, each with its own name in its content, so that a picture copied
    // under the wrong chapter number would show.
    explicit ChapterPictures(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            WriteTextFile(folder_ + "\\" + name, "picture " + name);
    }
    // Removes the whole resources folder and not just the files written here, so two objects of
    // this class must not be alive at the same time.
    ~ChapterPictures() { RemoveTree(folder_); }

private:
    // Set before the constructor's body runs, which already needs it. The pictures lie beside the
    // running program, outside the sandbox, hence the clean-up in the destructor.
    std::string folder_ = GetHostProgramFolder() + "\\resources";
};

TEST_F(InstallArchiveTest, SourceBundleBecomesAModWithOneChapterPerMap)
{
    const std::string gameRoot = GameRoot("hl2");
    // The game's own configuration is what the installed mod's config.cfg starts from, so it has
    // to exist before the install.
    WriteTextFile(gameRoot + "\\cfg\\config.cfg", "bind w +forward\r\n");
    // The set has gaps on purpose: chapter 1 has both files, chapter 2 none and chapter 3 only its
    // vmt. A missing picture must not stop the ones after it from being copied.
    const ChapterPictures pictures({"chapter1.vmt", "chapter1.vtf", "chapter3.vmt"});
    const std::string archive = MakeArchive(
        "hl2-three.rar", "rar4",
        {FixtureFile("maps\\a.bsp", "map a"), FixtureFile("maps\\b.bsp", "map b"), FixtureFile("maps\\c.bsp", "map c"),
         FixtureFolder("maps"), FixtureFile("materials\\x.vmt", "vmt"), FixtureFolder("materials")});
    ASSERT_EQ(0, Install(archive));

    // A bundle for hl2 installs as a mod; its four files, then the end.
    EXPECT_EQ((std::vector<int>{0, 25, 50, 75, 100, 100}), reported);
    const std::string target = steam_.SourceModsFolder() + "\\hl2-three.rar";
    EXPECT_EQ("vmt", ReadFileBytes(target + "\\materials\\x.vmt"));
    // Unlike the mod above, a bundle records its maps even though it is installed as a mod.
    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\Maps\\a.bsp") + RecordBytes(target + "\\Maps\\b.bsp") +
                  RecordBytes(target + "\\Maps\\c.bsp"),
              Records("hl2-three.rar"));
    // The marker names what the archive is, a bundle, and not the form in which it was installed.
    EXPECT_TRUE(PathExists(ArchiveFolder("hl2-three.rar") + "\\Corvan\\hl2.bundle"));

    // The archive has no gameinfo.txt of its own, so this one was made by the install and carries
    // the archive's name as title.
    EXPECT_NE(std::string::npos, ReadFileBytes(target + "\\gameinfo.txt").find("game \"hl2-three.rar\""));
    EXPECT_TRUE(PathExists(target + "\\resource\\ClientScheme.res"));
    // Chapters are numbered from 1 in archive order, and a chapter's title is the map's name
    // without folder and extension.
    EXPECT_EQ(Utf16("\"lang\" \n{\n \"Language\" \"English\" \n\"Tokens\" \n{ \n"
                    "\"hl2-three.rar_Chapter1_Title\" \"a\" \n\"hl2-three.rar_Chapter2_Title\" \"b\" \n"
                    "\"hl2-three.rar_Chapter3_Title\" \"c\" \n}\n}\n"),
              ReadFileBytes(target + "\\resource\\hl2-three.rar_english.txt"));
    // Each chapter file holds a single console command that starts its map, with no line break
    // behind it.
    EXPECT_EQ("map a", ReadFileBytes(target + "\\cfg\\chapter1.cfg"));
    EXPECT_EQ("map b", ReadFileBytes(target + "\\cfg\\chapter2.cfg"));
    EXPECT_EQ("map c", ReadFileBytes(target + "\\cfg\\chapter3.cfg"));
    EXPECT_FALSE(PathExists(target + "\\cfg\\chapter4.cfg"));
    // The game's line comes first and unchanged; the unlock setting is appended behind a line
    // break of its own, which leaves an empty line between the two.
    EXPECT_EQ("bind w +forward\r\n\r\nsv_unlockedchapters \"15\"\r\n", ReadFileBytes(target + "\\cfg\\config.cfg"));
    EXPECT_EQ("a\r\nb\r\nc\r\n", ReadFileBytes(target + "\\maplist.txt"));

    const std::string chapters = target + "\\materials\\vgui\\chapters\\";
    EXPECT_EQ("picture chapter1.vmt", ReadFileBytes(chapters + "chapter1.vmt"));
    EXPECT_EQ("picture chapter1.vtf", ReadFileBytes(chapters + "chapter1.vtf"));
    EXPECT_EQ("picture chapter3.vmt", ReadFileBytes(chapters + "chapter3.vmt"));
    EXPECT_FALSE(PathExists(chapters + "chapter2.vmt"));
    EXPECT_FALSE(PathExists(chapters + "chapter3.vtf"));
}

// hl2ep2 installed without a configuration of its own: there is none to
// start the unlock setting from.
TEST_F(InstallArchiveTest, UnlockSettingWithoutTheGamesConfigKeepsWhatTheConfigHeld)
{
    SteamSandbox::InstallGame(steam_.Root(), 420, "Half-Life 2 Episode Two", "ep2");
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
    // Succeeds with four steps of 25: liblist.gam, dlls and mymod.wad from the root, and the map.
    // The maps folder does not count as an entry of its own.
    ASSERT_EQ(0, Install(archive));

    const std::string target = GameRoot("hl") + "\\hl1-mymod.zip";
    // The mod's own file must come through untouched, whereas a bundle gets a generated one.
    EXPECT_EQ(liblist, ReadFileBytes(target + "\\liblist.gam"));
    EXPECT_EQ("dll", ReadFileBytes(target + "\\dlls\\mymod.dll"));
    EXPECT_EQ("wad", ReadFileBytes(target + "\\mymod.wad"));
    EXPECT_EQ("map x", ReadFileBytes(target + "\\Maps\\x.bsp"));
    // The target folder alone: the placed map x.bsp gets no record, because the archive is a mod.
    EXPECT_EQ(RecordBytes(target), Records("hl1-mymod.zip"));
    EXPECT_TRUE(PathExists(ArchiveFolder("hl1-mymod.zip") + "\\Corvan\\hl.HL1_MOD"));
    EXPECT_EQ((std::vector<int>{0, 25, 50, 75, 100, 100}), reported);
}

// The archive's own marker names game and type; the installation gets a
// marker saying the same, so that it is listed with its type and removable.
TEST_F(InstallArchiveTest, ArchiveWithItsOwnMarkerIsMarkedWithItsGameAndTypeAndUninstallable)
{
    // The file name has no game prefix, so the game and the type can come only from the marker
    // inside the archive.
    const std::string archive =
        MakeArchive("citadel.7z", "7zr",
                    {FixtureFile("Corvan\\hl2.bundle", ""), FixtureFile("maps\\a.bsp", "map a"),
                     FixtureFile("materials\\x.vmt", "vmt")});
    ASSERT_EQ(0, Install(archive));
    // The marker names the game: an hl2 bundle, installed as a mod.
    const std::string target = steam_.SourceModsFolder() + "\\citadel.7z";
    EXPECT_EQ("map a", ReadFileBytes(target + "\\Maps\\a.bsp"));
    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\Maps\\a.bsp"), Records("citadel.7z"));
    EXPECT_TRUE(PathExists(ArchiveFolder("citadel.7z") + "\\Corvan\\hl2.bundle"));
    char* game = nullptr;
    // Reads the type and the game back from the installation by its name, with no need for the
    // archive file.
    EXPECT_EQ(4, GetArchiveTypeFromInstalledName("citadel.7z", &game, nullptr, "gordon"));
    EXPECT_EQ("hl2", TakeText(game));

    // A return of 0 does not mean that the folders are gone yet, so both the placed files and the
    // records are waited for.
    EXPECT_EQ(0, UninstallArchive("citadel.7z", "gordon"));
    EXPECT_TRUE(WaitUntilGone(target));
    EXPECT_TRUE(WaitUntilGone(ArchiveFolder("citadel.7z")));
}

TEST_F(InstallArchiveTest, ProgressWithoutContextOrWithoutCallback)
{
    const std::string archive =
        MakeArchive("hl1-two.rar", "rar4", {FixtureFile("a.bsp", "a"), FixtureFile("b.wav", "b")});
    // Install() passes both a callback and a record, so these two runs call InstallArchive
    // themselves and have to empty the list first.
    reported.clear();
    ASSERT_EQ(0, InstallArchive(archive.c_str(), "gordon", nullptr, RecordProgress, nullptr));
    // Two entries are placed, yet no notification comes between start and end: without a record
    // there is no percentage to report.
    EXPECT_EQ((std::vector<int>{-1000, -1000}), reported); // start and end, with a null record

    reported.clear();
    InstallProgress progress = {3, -1};
    ASSERT_EQ(0, InstallArchive(archive.c_str(), "gordon", nullptr, nullptr, &progress));
    // The record is kept up to date even when nobody is called back, so a caller may poll it
    // instead.
    EXPECT_EQ(100, progress.percent);
    EXPECT_EQ(3, progress.context);
    EXPECT_TRUE(reported.empty());
}

// Archives without a target folder are refused before anything is written:
// nothing would be placed relative to the current drive.
TEST_F(InstallArchiveTest, ArchiveWithoutTargetFolderIsRefusedBeforeAnythingIsWritten)
{
    // One archive to be refused. The first word of its name also serves as the archive's file
    // name, so rewording a name can change which game the archive seems to be for.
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
        // Cuts the name at its first blank: "swarm-bundle for a game not installed" gives
        // swarm-bundle.7z, and "bundle for no game" gives bundle.7z, which has no game prefix.
        const std::string name = std::string(c.name).substr(0, std::string(c.name).find(' ')) + ".7z";
        // An empty tool means that no archive is packed; the path then leads to a text file name
        // for which this test writes nothing.
        const std::string archive = *c.tool ? MakeArchive(name, c.tool, c.items) : downloads_ / "notes.txt";
        // Taken after packing, so that the archive and the files it was packed from do not count
        // as changes.
        const TreeSnapshot before = TakeDriveSnapshot();
        EXPECT_EQ(-1, Install(archive));
        // The start is announced before the target is looked for, so a refusal leaves a single 0
        // and no end notification.
        EXPECT_EQ(std::vector<int>{0}, reported);
        EXPECT_EQ(std::vector<std::string>(), ChangesOutside(before, {}));
    }
}

TEST_F(InstallArchiveTest, UserNameMustBeOnePlainFolderName)
{
    // One snapshot serves all the calls below, since none of them may leave a trace.
    const std::string archive = MakeArchive("hl1-x.rar", "rar4", {FixtureFile("a.bsp")});
    const TreeSnapshot before = TakeDriveSnapshot();
    // Names that climb up, stay in place, go deeper, change the drive or are empty. Joined to the
    // records' parent folder, they would lead somewhere other than to a folder of the user's own.
    for (const char* user : {"..\\x", ".", "..", "a\\b", "a/b", "C:x", ""}) {
        SCOPED_TRACE(user);
        EXPECT_EQ(-1, Install(archive, nullptr, user));
        // Not even the 0 of the start is sent: the arguments are checked before the first
        // notification, unlike the missing target in the test above.
        EXPECT_TRUE(reported.empty());
    }
    EXPECT_EQ(-1, Install(archive, nullptr, nullptr));
    EXPECT_EQ(-1, Install("", nullptr, "gordon"));
    // Called directly because Install() takes a std::string, which cannot carry a null path.
    EXPECT_EQ(-1, InstallArchive(nullptr, "gordon", nullptr, RecordProgress, nullptr));
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(std::vector<std::string>(), ChangesOutside(before, {}));
}

// A zip whose names are readable but whose files are encrypted lists with any
// password and fails only at extraction.
TEST_F(InstallArchiveTest, FailedExtractionRecordsNothingAndLeavesAnEarlierInstallAlone)
{
    // The switches send this through 7zr, and -tzip makes it write a zip. Without -mhe, which
    // belongs to 7z, the names stay readable and the archive can still be classified.
    const std::string archive = MakeArchive(
        "hl2-locked.zip", "7zr", {FixtureFile("maps\\a.bsp", "map a"), FixtureFile("materials\\x.vmt", "vmt")},
        "-tzip -pOpen-Sesame");
    const std::string target = steam_.SourceModsFolder() + "\\hl2-locked.zip";

    TreeSnapshot before = TakeDriveSnapshot();
    // The cast gives both elements the type const char*. With a bare nullptr the list would have
    // two different types and would not compile.
    for (const char* password : {"wrong", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(e7Z_EXTRACT_FAILED, Install(archive, password));
        EXPECT_EQ(std::vector<int>{0}, reported);
    }
    // Covers both failed attempts at once. Neither the target nor the record folder is on the
    // allowed list, only the temporary folder that the helper adds.
    EXPECT_EQ(std::vector<std::string>(), ChangesOutside(before, {}));
    EXPECT_FALSE(PathExists(ArchiveFolder("hl2-locked.zip")));
    EXPECT_FALSE(PathExists(target));

    // The right password shows that the archive itself is good, and gives the second half an
    // installation to protect.
    ASSERT_EQ(0, Install(archive, "Open-Sesame"));
    EXPECT_EQ("map a", ReadFileBytes(target + "\\Maps\\a.bsp"));
    // The finished install becomes the new baseline, so whatever the failed attempt changes in it
    // would be reported.
    before = TakeDriveSnapshot();
    const std::string records = Records("hl2-locked.zip");
    EXPECT_EQ(e7Z_EXTRACT_FAILED, Install(archive, "wrong"));
    EXPECT_EQ(std::vector<int>{0}, reported);
    EXPECT_EQ(std::vector<std::string>(), ChangesOutside(before, {}));
    // The records are replaced only once extraction has succeeded; otherwise a mistyped password
    // would cost the user the existing list.
    EXPECT_EQ(records, Records("hl2-locked.zip"));
}

// Entry names that would lead out of the target folder, or that the command
// interpreter would act on, are not placed and leave no record; the rest of
// the archive is installed, and the status says that something is missing.
TEST_F(InstallArchiveTest, EntriesThatWouldLeaveTheTargetAreNotPlacedNorRecorded)
{
    const std::string archive = MakeArchive(
        "hl1-hostile.rar", "rar4",
        {FixtureFile("maps\\good.bsp", "good"), FixtureFile("..\\..\\evil.bsp", "evil"),
         FixtureFile("\\root.bsp", "root"), FixtureFile("C:evil.bsp", "drive"),
         FixtureFile("maps\\%TEMP%.bsp", "percent"), FixtureFile("maps\\a\"b.bsp", "quote"),
         FixtureFile("maps\\..\\..\\up.wav", "up"), FixtureFile("sound\\ok.wav", "ok")});
    const TreeSnapshot before = TakeDriveSnapshot();
    ASSERT_EQ(COR_INSTALL_INCOMPLETE, Install(archive));

    const std::string target = GameRoot("hl") + "\\hl1-hostile.rar";
    EXPECT_EQ("good", ReadFileBytes(target + "\\maps\\good.bsp"));
    EXPECT_EQ("ok", ReadFileBytes(target + "\\sound\\ok.wav"));
    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\maps\\good.bsp"), Records("hl1-hostile.rar"));
    // Beside the records, the index of every installation's paths.
    EXPECT_EQ(std::vector<std::string>(), ChangesOutside(before, {target, UserFolder(), TargetIndexPath()}));
    EXPECT_EQ((std::vector<int>{0, 50, 100, 100}), reported); // one notification per file placed
}

// Where a file stands in the way of a destination folder, the entries for it
// are not placed and not recorded; the install ends with a status that says
// so, and records what arrived.
TEST_F(InstallArchiveTest, FileInTheWayOfADestinationFolderMakesTheInstallIncomplete)
{
    const std::string target = GameRoot("hl") + "\\hl1-blocked.rar";
    WriteTextFile(target + "\\maps", "a file named maps");
    WriteTextFile(target + "\\ambient\\deep", "a file named deep");
    const std::string archive = MakeArchive(
        "hl1-blocked.rar", "rar4",
        {FixtureFile("a.bsp", "map a"), FixtureFile("ambient\\deep\\wind.txt", "wind"), FixtureFolder("ambient\\deep"),
         FixtureFolder("ambient"), FixtureFile("readme.txt", "hi")});
    ASSERT_EQ(COR_INSTALL_INCOMPLETE, Install(archive));

    EXPECT_EQ("a file named maps", ReadFileBytes(target + "\\maps"));
    EXPECT_EQ("a file named deep", ReadFileBytes(target + "\\ambient\\deep"));
    EXPECT_EQ("hi", ReadFileBytes(target + "\\readme.txt"));
    EXPECT_FALSE(PathExists(target + "\\wind.txt"));
    EXPECT_EQ(RecordBytes(target), Records("hl1-blocked.rar"));
    // Of three files only readme.txt was placed; no end notification.
    EXPECT_EQ((std::vector<int>{0, 33}), reported);
    EXPECT_TRUE(PathExists(ArchiveFolder("hl1-blocked.rar") + "\\Corvan\\hl.bundle"));
}

// A file held open without sharing where a file of the archive goes keeps
// that file from arriving: the rest is placed and recorded, the log names
// the move that failed, and the status says that something is missing.
TEST_F(InstallArchiveTest, AFileInUseAtItsDestinationIsNotPlaced)
{
    const std::string target = GameRoot("hl") + "\\hl1-busy.7z";
    WriteTextFile(target + "\\readme.txt", "held open");
    const HANDLE held = CreateFileA((target + "\\readme.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const std::string archive =
        MakeArchive("hl1-busy.7z", "7zr", {FixtureFile("a.bsp", "map a"), FixtureFile("readme.txt", "hi")});
    std::string log;
    {
        InstallLogFile logFile(downloads_ / "busy.log");
        EXPECT_EQ(COR_INSTALL_INCOMPLETE, Install(archive));
        log = logFile.Text();
    }
    CloseHandle(held);
    EXPECT_EQ("map a", ReadFileBytes(target + "\\maps\\a.bsp"));
    EXPECT_EQ("held open", ReadFileBytes(target + "\\readme.txt"));
    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\maps\\a.bsp"), Records("hl1-busy.7z"));
    // One line for each move, the one that failed with its error; no
    // command but 7zr's listing and extraction.
    EXPECT_NE(std::string::npos, log.find("\\a.bsp\" to \"" + target + "\\maps\\a.bsp\"\n")) << log;
    EXPECT_NE(std::string::npos, log.find("Not placed: \"")) << log;
    EXPECT_NE(std::string::npos, log.find("\" to \"" + target + "\\readme.txt\": error ")) << log;
    size_t commands = 0;
    for (size_t at = log.find("Running command: "); at != std::string::npos; at = log.find("Running command: ", at + 1))
        ++commands;
    EXPECT_EQ(2u, commands) << log;
}

// The copies of an install run together; one that fails among them (a
// folder stands where a map goes) costs that entry alone, and a name that
// cannot be placed beside them is left out: the rest arrives and is
// recorded, the failed map is not.
TEST_F(InstallArchiveTest, CopyFailingAmongOthersCostsOnlyItsEntry)
{
    const std::string target = GameRoot("hl") + "\\hl1-in-the-way.7z";
    WriteTextFile(target + "\\maps\\b.bsp\\keep.txt", "a folder named b.bsp");
    const std::string archive = MakeArchive(
        "hl1-in-the-way.7z", "7zr",
        {FixtureFile("a.bsp", "map a"), FixtureFile("b.bsp", "map b"), FixtureFile("%TEMP%.bsp", "percent"),
         FixtureFile("c.bsp", "map c"), FixtureFile("readme.txt", "hi")});
    ASSERT_EQ(COR_INSTALL_INCOMPLETE, Install(archive));

    EXPECT_EQ("map a", ReadFileBytes(target + "\\maps\\a.bsp"));
    EXPECT_EQ("a folder named b.bsp", ReadFileBytes(target + "\\maps\\b.bsp\\keep.txt"));
    EXPECT_EQ("map c", ReadFileBytes(target + "\\maps\\c.bsp"));
    EXPECT_EQ("hi", ReadFileBytes(target + "\\readme.txt"));
    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\maps\\a.bsp") + RecordBytes(target + "\\maps\\c.bsp"),
              Records("hl1-in-the-way.7z"));
    // Four files planned (the refused name is not), three placed; no end
    // notification.
    EXPECT_EQ((std::vector<int>{0, 25, 50, 75}), reported);
}

// Archives shaped like real downloads, made by real tools with and without
// folder entries: every file arrives, byte for byte, where the game reads it.
struct DownloadCase {
    // The file name below downloads, and through it the target folder. A name containing "-mod"
    // also gets a gameinfo.txt in the test.
    const char* name;
    const char* tool;
    std::vector<std::pair<std::string, std::string>> placed; // entry path, path placed below the target
    // Folders that must not hold a maps folder of their own: the test appends \maps to each of
    // them.
    std::vector<std::string> absent;                         // below the target
};

// Each file's content names its entry path, so a file that arrives in the wrong place or under
// another's name fails the comparison.
std::vector<FixtureItem> ItemsOf(const DownloadCase& download)
{
    std::vector<FixtureItem> items;
    for (const auto& file : download.placed)
        items.push_back(FixtureFile(file.first, "content of " + file.first));
    return items;
}

// Each pair gives the path in the archive and the path expected below the target. They differ only
// where the install writes the maps folder as Maps.
const std::vector<std::pair<std::string, std::string>> kModFiles = {
    {"maps\\dm_one.bsp", "Maps\\dm_one.bsp"},
    {"maps\\dm_one.nav", "Maps\\dm_one.nav"},
    {"materials\\mymod\\wall.vmt", "materials\\mymod\\wall.vmt"},
    {"materials\\mymod\\wall.vtf", "materials\\mymod\\wall.vtf"},
    {"cfg\\autoexec.cfg", "cfg\\autoexec.cfg"},
    {"resource\\gamemenu.res", "resource\\gamemenu.res"},
    {"sound\\mymod\\door.wav", "sound\\mymod\\door.wav"},
};

// A community map pack: root configs whose names hold "maps", the maps
// folder's navigation meshes, descriptions, pictures and caches.
const std::vector<std::pair<std::string, std::string>> kPackFiles = {
    {"mypack_maps_dm.cfg", "mypack_maps_dm.cfg"},
    {"mypack_server.cfg", "mypack_server.cfg"},
    {"maps\\dm_one.bsp", "Maps\\dm_one.bsp"},
    {"maps\\dm_one.nav", "Maps\\dm_one.nav"},
    {"maps\\dm_one.txt", "Maps\\dm_one.txt"},
    {"maps\\dm_one.res", "Maps\\dm_one.res"},
    {"maps\\dm_two.bsp", "Maps\\dm_two.bsp"},
    {"maps\\dm_two.jpg", "Maps\\dm_two.jpg"},
    {"maps\\soundcache\\dm_two.manifest", "Maps\\soundcache\\dm_two.manifest"},
    {"materials\\mypack\\floor.vmt", "materials\\mypack\\floor.vmt"},
    {"materials\\mypack\\floor.vtf", "materials\\mypack\\floor.vtf"},
    {"scripts\\mypack_bots.txt", "scripts\\mypack_bots.txt"},
};

// Puts a folder in front of the archive paths and leaves the expected ones alone:
// coolmaps\maps\dm_one.bsp still has to arrive as Maps\dm_one.bsp. The list is passed by value, so
// the shared table stays unchanged.
std::vector<std::pair<std::string, std::string>> WithRoot(const std::string& root,
                                                          std::vector<std::pair<std::string, std::string>> files)
{
    for (auto& file : files)
        file.first = root + "\\" + file.first;
    return files;
}

TEST_F(InstallArchiveTest, RealDownloadsArriveWhole)
{
    const DownloadCase cases[] = {
        {"hl2-mod-files-only.zip", "infozip-files-only", kModFiles, {"maps"}},
        {"hl2-mod-with-folders.zip", "infozip", kModFiles, {"maps"}},
        {"hl2-mod.7z", "7zr", kModFiles, {"maps"}},
        {"hl2-pack.7z", "7zr", kPackFiles, {}},
        {"hl2-pack-files-only.zip", "infozip-files-only", kPackFiles, {}},
        {"hl2-pack.rar", "rar4", kPackFiles, {}},
        {"hl2-coolmaps.zip", "infozip-files-only", WithRoot("coolmaps", kPackFiles), {"coolmaps"}},
    };
    for (const DownloadCase& download : cases) {
        SCOPED_TRACE(download.name);
        std::vector<FixtureItem> items = ItemsOf(download);
        // Decided by the file name: hl2-mod.7z counts as a mod, hl2-coolmaps.zip and the packs do
        // not.
        const bool isMod = std::string(download.name).find("-mod") != std::string::npos;
        // The gameinfo.txt is what makes the archive a mod. It is added here and not to the table
        // because the install rewrites it, so it could not be compared like the other files.
        if (isMod)
            items.push_back(FixtureFile("gameinfo.txt", "\"GameInfo\"\r\n{\r\n}\r\n"));
        ASSERT_EQ(0, Install(MakeArchive(download.name, download.tool, items)));

        const std::string target = steam_.SourceModsFolder() + "\\" + download.name;
        for (const auto& file : download.placed)
            EXPECT_EQ("content of " + file.first, ReadFileBytes(target + "\\" + file.second)) << file.second;
        // Guards against a doubled or kept parent folder: "maps" checks for maps\maps, "coolmaps"
        // for coolmaps\maps.
        for (const std::string& path : download.absent)
            EXPECT_FALSE(PathExists(target + "\\" + path + "\\maps")) << path;
        // Only a gameinfo.txt that came with the archive is backed up; the one generated for a
        // bundle has nothing to preserve.
        EXPECT_EQ(isMod, PathExists(target + "\\GameInfo.txt.backup.txt"));
        // Placed, then 100 at the end: every entry to place arrived.
        EXPECT_EQ(100, reported.size() > 2 ? reported[reported.size() - 2] : -1);
    }
}

// Where each file of an archive lands, whatever its layout: every file of
// the archive once, at the path the game reads it from. Each fixture file
// holds "file " and its own entry path, so the target's tree shows where
// every one of them went (generated files hold other text).
struct LayoutCase {
    const char* name;
    const char* tool;
    std::vector<std::pair<std::string, std::string>> placed; // entry path, path below the target ("" : not placed)
};

// A Source map pack as most are laid out, with its node graph.
const std::vector<std::pair<std::string, std::string>> kNodeGraphPack = {
    {"maps\\dm_x.bsp", "maps\\dm_x.bsp"},
    {"maps\\graphs\\dm_x.ain", "maps\\graphs\\dm_x.ain"},
    {"maps\\dm_x.nav", "maps\\dm_x.nav"},
    {"materials\\x\\wall.vmt", "materials\\x\\wall.vmt"},
    {"materials\\x\\sky\\up.vtf", "materials\\x\\sky\\up.vtf"},
    {"sound\\x\\amb.wav", "sound\\x\\amb.wav"},
    {"models\\props_x\\crate.mdl", "models\\props_x\\crate.mdl"},
    {"scripts\\soundscapes_dm_x.txt", "scripts\\soundscapes_dm_x.txt"},
};

// A loose pack from two roots: the first map's folder is the pack's root;
// files of a type go to its folder, keeping their path from a folder of that
// name, the rest keep their path.
const std::vector<std::pair<std::string, std::string>> kTwoRootPack = {
    {"a\\maps\\x.bsp", "maps\\x.bsp"},
    {"a\\maps\\x.txt", "maps\\x.txt"},
    {"a\\readme.txt", "readme.txt"},
    {"b\\materials\\y\\wall.vmt", "materials\\y\\wall.vmt"},
    {"b\\textures\\t.vtf", "materials\\t.vtf"},
    {"b\\sound\\z.wav", "sound\\z.wav"},
    {"b\\models\\m\\c.mdl", "models\\m\\c.mdl"},
    {"b\\models\\m\\c.vvd", "models\\m\\c.vvd"},
    {"b\\docs\\notes.txt", "b\\docs\\notes.txt"},
};

// Two maps of one name: the later one is placed.
const std::vector<std::pair<std::string, std::string>> kSameNameMaps = {
    {"a\\maps\\same.bsp", ""},
    {"b\\maps\\same.bsp", "maps\\same.bsp"},
    {"b\\maps\\other.bsp", "maps\\other.bsp"},
};

// A map's own materials lie below materials\maps\<map>\ (its cubemaps and
// patched textures), listed before the maps folder: the maps folder is the
// one that holds the maps.
const std::vector<std::pair<std::string, std::string>> kMapMaterialsPack = {
    {"materials\\maps\\dm_one\\c0_0_0.vmt", "materials\\maps\\dm_one\\c0_0_0.vmt"},
    {"materials\\maps\\dm_one\\wall_wvt_patch.vmt", "materials\\maps\\dm_one\\wall_wvt_patch.vmt"},
    {"maps\\dm_one.bsp", "maps\\dm_one.bsp"},
    {"sound\\dm_one\\horn.wav", "sound\\dm_one\\horn.wav"},
};

class PlacedLayout : public InstallArchiveTest, public testing::WithParamInterface<LayoutCase> {
protected:
    // Every file below target that an archive brought, by its content.
    static std::map<std::string, std::string> PlacedFiles(const std::string& target)
    {
        std::map<std::string, std::string> placed;
        for (const auto& item : TakeTreeSnapshot(target)) {
            const std::string content = item.second == "folder" ? "" : ReadFileBytes(item.first);
            if (content.compare(0, 5, "file ") == 0)
                placed[content.substr(5)] = AsciiLower(item.first.substr(target.size() + 1));
        }
        return placed;
    }
    static std::string AsciiLower(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
};

TEST_P(PlacedLayout, EveryFileLandsOnceWhereTheGameLooks)
{
    const LayoutCase& layout = GetParam();
    std::vector<FixtureItem> items;
    std::map<std::string, std::string> expected;
    for (const auto& file : layout.placed) {
        items.push_back(FixtureFile(file.first, "file " + AsciiLower(file.first)));
        if (!file.second.empty())
            expected[AsciiLower(file.first)] = AsciiLower(file.second);
    }
    ASSERT_EQ(0, Install(MakeArchive(layout.name, layout.tool, items)));

    const bool isSource = std::string(layout.name).compare(0, 4, "hl2-") == 0;
    const std::string target = (isSource ? steam_.SourceModsFolder() : GameRoot("hl")) + "\\" + layout.name;
    EXPECT_EQ(expected, PlacedFiles(target));
    EXPECT_EQ(100, reported.size() > 2 ? reported[reported.size() - 2] : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PlacedLayout,
    testing::Values(LayoutCase{"hl2-graphs.zip", "infozip", kNodeGraphPack},
                    LayoutCase{"hl2-graphs-files-only.zip", "infozip-files-only", kNodeGraphPack},
                    LayoutCase{"hl2-graphs-in-a-folder.7z", "7zr", WithRoot("Pack", kNodeGraphPack)},
                    LayoutCase{"hl1-two-roots.zip", "infozip", kTwoRootPack},
                    LayoutCase{"hl1-two-roots-files-only.zip", "infozip-files-only", kTwoRootPack},
                    LayoutCase{"hl1-same-name.rar", "rar4", kSameNameMaps},
                    LayoutCase{"hl2-same-name.rar", "rar4", kSameNameMaps},
                    LayoutCase{"hl2-map-materials.zip", "infozip", kMapMaterialsPack},
                    LayoutCase{"hl2-map-materials.7z", "7zr", kMapMaterialsPack}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return ParamName(param.index, param.param.name); });

// Every placed file keeps the letter case of its entry, whatever the layout,
// and the manifest and records name it so: the listing's paths are
// lower-cased, the extracted names are not.
TEST_F(InstallArchiveTest, PlacedFilesKeepTheCaseOfTheirEntries)
{
    const std::vector<std::string> paths = {"README.md", "maps\\Dm_Case.bsp", "materials\\Case\\Wall.VMT"};
    std::vector<FixtureItem> items;
    for (const std::string& path : paths)
        items.push_back(FixtureFile(path, path));
    const std::pair<const char*, const char*> layouts[] = {
        {"hl2-case.7z", "7zr"}, {"hl2-case.zip", "infozip"}, {"hl2-case-files-only.zip", "infozip-files-only"}};
    for (const auto& layout : layouts) {
        ASSERT_EQ(0, Install(MakeArchive(layout.first, layout.second, items))) << layout.first;
        const std::string target = steam_.SourceModsFolder() + "\\" + layout.first;
        std::set<std::string> onDisk;
        for (const auto& item : TakeTreeSnapshot(target))
            onDisk.insert(item.first.substr(target.size() + 1));
        InstallManifest manifest;
        ASSERT_TRUE(ReadManifest(ArchiveFolder(layout.first), manifest));
        std::map<std::string, std::string> named; // file names by lower-cased path
        for (const ManifestFile& file : manifest.files)
            named[Lower(file.path.substr(target.size() + 1))] = file.path.substr(file.path.rfind('\\') + 1);
        for (const std::string& path : paths) {
            EXPECT_EQ(1u, onDisk.count(path)) << layout.first << ": " << path;
            EXPECT_EQ(path.substr(path.rfind('\\') + 1), named[Lower(path)]) << layout.first;
        }
        EXPECT_NE(std::string::npos, Records(layout.first).find("\\Dm_Case.bsp\r\n")) << layout.first;
    }
}

// Every kind of install, from layouts made by real tools (and, for names
// that real tools clean up, byte by byte): right after it, verify finds
// every file as the manifest names it, every file in the target folder is
// on the manifest, the owner file is the library's own, an entry that is
// not placed is named in the log and in the status's subject, and
// uninstalling leaves the Steam tree as it was before.
struct FinishedCase {
    const char* name;
    const char* tool; // MakeFixtureArchive's, or "zipwriter"
    std::vector<FixtureItem> items;
    int status;
    std::vector<std::string> leftOut; // entry paths as listed, control characters as '?'
    std::vector<std::string> placed;  // below the target
};

const char kOldGameInfo[] = "\"GameInfo\"\r\n{\r\n\tgame \"Old\"\r\n\tFileSystem\r\n\t{\r\n\t\tSearchPaths\r\n"
                            "\t\t{\r\n\t\t\tGame |gameinfo_path|.\r\n\t\t}\r\n\t}\r\n}\r\n";

std::vector<FinishedCase> FinishedCases()
{
    const std::string titles = std::string(kTokensHeader) + "\"Old_Chapter1_Title\" \"One\"\r\n}\r\n}\r\n";
    return {
        {"hl2-oldmod.7z", "7zr",
         {FixtureFile("Old\\GameInfo.txt", kOldGameInfo), FixtureFile("Old\\resource\\old_english.txt", Utf16(titles)),
          FixtureFile("Old\\maps\\m1.bsp", "map")},
         0, {}, {"GameInfo.txt.backup.txt", "resource\\hl2-oldmod.7z_english.txt"}},
        {"hl2-wrapped.zip", "infozip",
         {FixtureFile("Mod v1\\readme.txt", "read me"), FixtureFile("Mod v1\\mod\\gameinfo.txt", kOldGameInfo),
          FixtureFile("Mod v1\\mod\\maps\\w.bsp", "map"), FixtureFile("Mod v1\\docs\\notes.txt", "notes")},
         0, {}, {"readme.txt", "docs\\notes.txt"}},
        {"hl2-bundle.7z", "7zr",
         {FixtureFile("maps\\a.bsp", "a"), FixtureFile("maps\\b.bsp", "b"), FixtureFile("materials\\x.vmt", "vmt")},
         0, {}, {"gameinfo.txt", "resource\\ClientScheme.res", "cfg\\chapter2.cfg", "maplist.txt"}},
        {"hl1-bundle.zip", "infozip-files-only", {FixtureFile("maps\\a.bsp", "a"), FixtureFile("sound\\x.wav", "wav")},
         0, {}, {"liblist.gam"}},
        {"hl1-case.zip", "infozip-files-only", {FixtureFile("maps\\a.bsp", "a"), FixtureFile("README.md", "read me")},
         0, {}, {"README.md"}},
        {"hl1-goldmod.zip", "infozip",
         {FixtureFile("mymod\\liblist.gam", "game \"My Mod\""), FixtureFile("mymod\\maps\\x.bsp", "x"),
          FixtureFile("mymod\\dlls\\x.dll", "dll")},
         0, {}, {"liblist.gam"}},
        // The owner file is the library's: an archive's file of that name is
        // not placed over it.
        {"hl2-owner.zip", "infozip",
         {FixtureFile("mod\\gameinfo.txt", kOldGameInfo), FixtureFile("mod\\maps\\a.bsp", "a"),
          FixtureFile("mod\\corworks-installation.txt", "someone/else/1/2\n")},
         0, {"mod\\corworks-installation.txt"}, {}},
        {"hl1-percent.zip", "infozip",
         {FixtureFile("maps\\a.bsp", "a"), FixtureFile("%PATH%.txt", "expands"), FixtureFile("readme.txt", "ok")},
         COR_INSTALL_INCOMPLETE, {"%path%.txt"}, {"readme.txt"}},
        {"hl1-tab.zip", "zipwriter",
         {FixtureFile("maps\\a.bsp", "a"), FixtureFile("notes\\tab\there.txt", "tab"), FixtureFile("maps\\con.bsp")},
         COR_INSTALL_INCOMPLETE, {"notes\\tab?here.txt", "maps\\con.bsp"}, {"maps\\a.bsp"}},
    };
}

void PrintTo(const FinishedCase& c, std::ostream* out)
{
    *out << c.name;
}

class FinishedLayout : public InstallArchiveTest, public testing::WithParamInterface<FinishedCase> {
protected:
    std::string Target(const std::string& name) const
    {
        const bool isSource = name.compare(0, 4, "hl2-") == 0;
        return (isSource ? steam_.SourceModsFolder() : GameRoot("hl")) + "\\" + name;
    }
};

TEST_P(FinishedLayout, VerifyIsCleanAndUninstallLeavesTheTreeAsBefore)
{
    const FinishedCase& c = GetParam();
    std::string archive = downloads_ / c.name;
    if (std::string(c.tool) == "zipwriter")
        WriteStoredZip(archive, c.items);
    else
        archive = MakeArchive(c.name, c.tool, c.items);
    const TreeSnapshot before = TakeTreeSnapshot(steamFolder_.Path());
    InstallLogFile log(downloads_ / (std::string(c.name) + ".log"));

    const int status = Install(archive);
    char* subject = nullptr;
    const int cause = CorLastStatus(&subject);
    const std::string detail = TakeText(subject);
    ASSERT_EQ(c.status, status) << "cause " << cause << ": " << detail << "\n" << log.Text();
    const std::string logText = log.Text();
    for (const std::string& leftOut : c.leftOut) {
        EXPECT_NE(std::string::npos, logText.find("\"" + leftOut + "\"")) << leftOut << "\n" << logText;
        if (c.status != 0) {
            EXPECT_NE(std::string::npos, detail.find(leftOut)) << detail;
        }
    }
    const std::string target = Target(c.name);
    for (const std::string& placed : c.placed)
        EXPECT_TRUE(PathExists(target + "\\" + placed)) << placed;

    PlacedFileCheck check;
    ASSERT_TRUE(CheckPlacedFiles(c.name, "gordon", check));
    EXPECT_EQ(std::vector<std::string>(), check.missing);
    EXPECT_EQ(std::vector<std::string>(), check.changed);
    InstallManifest manifest;
    ASSERT_TRUE(ReadManifest(ArchiveFolder(c.name), manifest));
    std::map<std::string, bool> listed;
    for (const ManifestFile& file : manifest.files)
        listed[Lower(file.path)] = file.generated;
    const std::string ownerFile = OwnerFilePathOf(target);
    for (const auto& item : TakeTreeSnapshot(target))
        if (item.second != "folder" && Lower(item.first) != Lower(ownerFile)) {
            EXPECT_EQ(1u, listed.count(Lower(item.first))) << "not on the manifest: " << item.first;
        }
    EXPECT_EQ(manifest.id + "\r\n", ReadFileBytes(ownerFile));

    EXPECT_EQ(0, UninstallArchive(c.name, "gordon"));
    EXPECT_TRUE(WaitUntilGone(target));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeTreeSnapshot(steamFolder_.Path())));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FinishedLayout, testing::ValuesIn(FinishedCases()),
                         [](const testing::TestParamInfo<FinishedCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

// Of two maps of one name the later is placed and the install is complete;
// the log says which file it replaced.
TEST_F(InstallArchiveTest, SameNamedMapsLogWhichFileWasReplaced)
{
    const ScratchFolder logFolder("same-name log");
    InstallLogFile log(logFolder / "install.log");
    ASSERT_EQ(0, Install(MakeArchive("hl1-twice.rar", "rar4",
                                     {FixtureFile("a\\maps\\same.bsp", "first"), FixtureFile("b\\maps\\same.bsp", "second")})));
    const std::string target = GameRoot("hl") + "\\hl1-twice.rar";
    EXPECT_EQ("second", ReadFileBytes(target + "\\maps\\same.bsp"));
    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\Maps\\same.bsp"), Records("hl1-twice.rar"));
    EXPECT_NE(std::string::npos, log.Text().find("Replaced by a later file of the archive: \"a\\maps\\same.bsp\" by "
                                                 "\"b\\maps\\same.bsp\" at \"" + target + "\\Maps\\same.bsp\""))
        << log.Text();
}

// An install starts the same few processes whatever the file count: the
// placement moves folders and files in-process.
TEST_F(InstallArchiveTest, ProcessStartsDoNotGrowWithTheFileCount)
{
    const auto pack = [](int files) {
        std::vector<FixtureItem> items = {FixtureFile("maps\\dm_x.bsp", "map"), FixtureFile("readme.txt", "hi")};
        for (int i = 0; i < files; ++i) {
            const std::string folder = "set" + std::to_string(i / 100) + "\\";
            items.push_back(FixtureFile("materials\\" + folder + "t" + std::to_string(i) + ".vmt", "vmt"));
            items.push_back(FixtureFile("loose\\" + folder + "s" + std::to_string(i) + ".wav", "wav"));
        }
        return items;
    };
    std::vector<unsigned long> starts;
    for (const int files : {10, 500}) {
        for (const char* prefix : {"hl2-", "hl1-"}) {
            const std::string archive = MakeArchive(prefix + std::to_string(files) + ".zip", "infozip-files-only", pack(files));
            const unsigned long before = StartedProcessCount();
            EXPECT_EQ(0, Install(archive)) << archive;
            starts.push_back(StartedProcessCount() - before);
        }
    }
    EXPECT_EQ(starts[0], starts[2]) << "a mod";
    EXPECT_EQ(starts[1], starts[3]) << "a loose pack";
    // The listing and the extraction.
    for (const unsigned long count : starts)
        EXPECT_EQ(2u, count);
}

// Map names that are no plain map names are neither placed nor offered:
// they would become console commands in a chapter configuration.
TEST_F(InstallArchiveTest, BundleOffersOnlyThePlainNamedMapsItPlaced)
{
    const std::string archive = downloads_ / "hl2-odd.zip";
    WriteStoredZip(archive, {FixtureFile("maps\\good_one.bsp", "good"), FixtureFile("maps\\x;quit.bsp", "quit"),
                             FixtureFile("maps\\my map (v2).bsp", "blanks"), FixtureFile("maps\\50%off.bsp", "percent"),
                             FixtureFile("maps\\bell\x07.bsp", "control"), FixtureFile("maps\\caf\xC3\xA9.bsp", "letters"),
                             FixtureFile("maps\\[x]-1.0.bsp", "brackets"), FixtureFile("materials\\x.vmt", "vmt")});
    // The maps left out make it incomplete.
    ASSERT_EQ(COR_INSTALL_INCOMPLETE, Install(archive));

    const std::string target = steam_.SourceModsFolder() + "\\hl2-odd.zip";
    EXPECT_EQ("good_one\r\nmy map (v2)\r\n[x]-1.0\r\n", ReadFileBytes(target + "\\maplist.txt"));
    EXPECT_EQ("map good_one", ReadFileBytes(target + "\\cfg\\chapter1.cfg"));
    EXPECT_EQ("map \"my map (v2)\"", ReadFileBytes(target + "\\cfg\\chapter2.cfg"));
    EXPECT_EQ("map [x]-1.0", ReadFileBytes(target + "\\cfg\\chapter3.cfg"));
    EXPECT_FALSE(PathExists(target + "\\cfg\\chapter4.cfg"));
    EXPECT_FALSE(PathExists(target + "\\Maps\\x;quit.bsp"));
    EXPECT_FALSE(PathExists(target + "\\Maps\\50%off.bsp"));
    EXPECT_EQ(Utf16("\"lang\" \n{\n \"Language\" \"English\" \n\"Tokens\" \n{ \n"
                    "\"hl2-odd.zip_Chapter1_Title\" \"good_one\" \n\"hl2-odd.zip_Chapter2_Title\" \"my map (v2)\" \n"
                    "\"hl2-odd.zip_Chapter3_Title\" \"[x]-1.0\" \n}\n}\n"),
              ReadFileBytes(target + "\\resource\\hl2-odd.zip_english.txt"));
    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\Maps\\good_one.bsp") +
                  RecordBytes(target + "\\Maps\\my map (v2).bsp") + RecordBytes(target + "\\Maps\\[x]-1.0.bsp"),
              Records("hl2-odd.zip"));
}

// The chapter menu takes the first fifteen maps, all unlocked; the map list
// offers every map.
TEST_F(InstallArchiveTest, ChaptersStopAtFifteenAndTheMapListHoldsEveryMap)
{
    std::vector<FixtureItem> items = {FixtureFile("materials\\x.vmt", "vmt")};
    std::string mapList;
    for (int map = 1; map <= 20; ++map) {
        // Counting from 101 to 120 keeps the names equally long, so sorting by name and archive
        // order give the same sequence, and the fifteenth map is m115.
        const std::string name = "m" + std::to_string(100 + map);
        items.push_back(FixtureFile("maps\\" + name + ".bsp", name));
        mapList += name + "\r\n";
    }
    const std::string archive = downloads_ / "hl2-twenty.zip";
    WriteStoredZip(archive, items);
    // Chapter 16 gets a picture although it must not be used, so its absence below shows the limit
    // and not a missing source file.
    const ChapterPictures pictures({"chapter15.vmt", "chapter16.vmt"});
    ASSERT_EQ(0, Install(archive));

    const std::string target = steam_.SourceModsFolder() + "\\hl2-twenty.zip";
    EXPECT_EQ(mapList, ReadFileBytes(target + "\\maplist.txt"));
    EXPECT_EQ("map m115", ReadFileBytes(target + "\\cfg\\chapter15.cfg"));
    EXPECT_FALSE(PathExists(target + "\\cfg\\chapter16.cfg"));
    EXPECT_TRUE(PathExists(target + "\\materials\\vgui\\chapters\\chapter15.vmt"));
    EXPECT_FALSE(PathExists(target + "\\materials\\vgui\\chapters\\chapter16.vmt"));
    const std::string titles = ReadFileBytes(target + "\\resource\\hl2-twenty.zip_english.txt");
    // The byte order mark stands only at the start of a file, so its two bytes are cut from the
    // text searched for in the middle.
    EXPECT_NE(std::string::npos, titles.find(Utf16("_Chapter15_Title\" \"m115\"").substr(2)));
    EXPECT_EQ(std::string::npos, titles.find(Utf16("_Chapter16_Title").substr(2)));
    // This test writes no config.cfg into the game's folder, so the appended setting is the whole
    // content.
    EXPECT_EQ("\r\nsv_unlockedchapters \"15\"\r\n", ReadFileBytes(target + "\\cfg\\config.cfg"));
}

// A reinstall replaces the user's records: each map once, with the rating
// of a map that is still there; a map that left the archive leaves the list.
TEST_F(InstallArchiveTest, ReinstallReplacesTheRecordsKeepingRatings)
{
    const std::string archive = downloads_ / "hl1-again.zip";
    WriteStoredZip(archive, {FixtureFile("a.bsp", "a"), FixtureFile("b.bsp", "b")});
    ASSERT_EQ(0, Install(archive));
    // Both maps are rated so that the second install has one rating to carry over and one to drop.
    ASSERT_EQ(0, SetRatingForMap("hl1-again.zip", "a.bsp", "gordon", 7));
    ASSERT_EQ(0, SetRatingForMap("hl1-again.zip", "b.bsp", "gordon", 9));

    // Overwrites the archive under the same name, which makes the next install a reinstall: a
    // stays, b leaves and c is new.
    WriteStoredZip(archive, {FixtureFile("a.bsp", "a"), FixtureFile("c.bsp", "c")});
    ASSERT_EQ(0, Install(archive));
    const std::string target = GameRoot("hl") + "\\hl1-again.zip";
    // The 7 of a.bsp moves into its new record, b.bsp is gone together with its 9, and c.bsp
    // starts as an unrated map.
    EXPECT_EQ(RecordBytes(target) + RecordBytes(target + "\\maps\\a.bsp", kNeverPlayed, "7") +
                  RecordBytes(target + "\\maps\\c.bsp"),
              Records("hl1-again.zip"));
}

// Two processes install archives of the same name at once: each has scratch
// files of its own, and GameInfo.txt gets the search paths once, its backup
// holding the file as the archive brought it.
const char kConcurrentArchiveVariable[] = "COR_TEST_ARCHIVE";
const char kConcurrentUserVariable[] = "COR_TEST_USER";

// Not a test of its own but the body of the child processes below. The DISABLED_ prefix keeps it
// out of normal runs, where the two variables would be missing.
TEST(InstallArchiveChild, DISABLED_InstallNamedArchive)
{
    const char* archive = std::getenv(kConcurrentArchiveVariable);
    const char* user = std::getenv(kConcurrentUserVariable);
    ASSERT_TRUE(archive && user);
    EXPECT_EQ(0, InstallArchive(archive, user, nullptr, nullptr, nullptr));
}

TEST_F(InstallArchiveTest, TwoProcessesInstallingTheSameArchiveShareNothing)
{
    const std::string gameInfo = "\"GameInfo\"\r\n{\r\n\tFileSystem\r\n\t{\r\n\t\tSearchPaths\r\n\t\t{\r\n"
                                 "\t\t\tGame |gameinfo_path|.\r\n\t\t}\r\n\t}\r\n}\r\n";
    // Besides the map and the twenty materials, the gameinfo.txt is the critical file: both
    // processes want to back it up and change it in the same target folder.
    std::vector<FixtureItem> items = {FixtureFile("gameinfo.txt", gameInfo)};
    for (int file = 0; file < 20; ++file)
        items.push_back(FixtureFile("materials\\m" + std::to_string(file) + ".vmt", "vmt"));
    items.push_back(FixtureFile("maps\\a.bsp", "map a"));
    const std::string archive = MakeArchive("hl2-twice.zip", "infozip", items);
    const std::string target = steam_.SourceModsFolder() + "\\hl2-twice.zip";
    const std::string searchPath = WithCrLf(TakeStorePrefsText(CorStorePrefs::GetSearchPathForGame("hl2")));

    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(trial);
        // Each trial starts without the target; otherwise the GameInfo.txt and the backup of the
        // trial before would still be there.
        RemoveTree(target);
        ChildTestRun first("InstallArchiveChild.DISABLED_InstallNamedArchive",
                           {{kConcurrentArchiveVariable, archive}, {kConcurrentUserVariable, "gordon"}});
        // In the first trial both processes also share the user and thus the records; in the other
        // two they share only the target folder.
        ChildTestRun second("InstallArchiveChild.DISABLED_InstallNamedArchive",
                            {{kConcurrentArchiveVariable, archive}, {kConcurrentUserVariable, trial ? "alyx" : "gordon"}});
        // Both children are created before the first wait, so their installs can overlap.
        ASSERT_TRUE(first.Wait(300000) && second.Wait(300000));
        EXPECT_TRUE(first.Passed()) << first.Output();
        EXPECT_TRUE(second.Passed()) << second.Output();
        const std::string upgraded = ReadFileBytes(target + "\\GameInfo.txt");
        const size_t inserted = upgraded.find(searchPath);
        EXPECT_NE(std::string::npos, inserted);
        // Searches on from one character behind the first hit. Had there been no hit, npos + 1
        // wraps to 0 and the whole text is searched again, which does no harm.
        EXPECT_EQ(std::string::npos, upgraded.find(searchPath, inserted + 1)) << upgraded;
        // A process that backs up the file after the other has changed it would leave the search
        // paths in the backup, and this comparison would fail.
        EXPECT_EQ(gameInfo, ReadFileBytes(target + "\\GameInfo.txt.backup.txt"));
        EXPECT_EQ("map a", ReadFileBytes(target + "\\Maps\\a.bsp"));
    }
    // The fixture clears only gordon's records, so those of the second user have to go here.
    RemoveTree(TakeText(CorOSServices::GetInstallDataFolder("alyx")));
}

// Where the placed paths would reach 260 characters, the install is refused
// before anything is written: copy could not place them, nor rmdir remove them.
TEST(InstallArchiveDeepTarget, PlacedPathsOf260CharactersAreRefusedBeforeAnythingIsWritten)
{
    // The long folder name brings the target close to the limit, while the extraction in the
    // temporary folder still has room for the same entry.
    const ScratchFolder steamFolder("steam-" + std::string(70, 's'));
    const SteamSandbox steam(steamFolder.Path());
    const ScratchFolder downloads("downloads");
    const std::string target = steam.SourceModsFolder() + "\\hl2-deep.zip";
    // Not a folder that has to exist: it stands for the length of an extract folder's path with
    // process number and a three-digit counter, and is used only in the check below.
    const std::string extractFolder = std::string(CorOSServices::GetTempFolder()) + "\\dir_\\hl2-deep.zip." +
                                      std::to_string(GetCurrentProcessId()) + ".999";
    // Windows' MAX_PATH of 260 includes the terminating null, so 259 characters are the longest
    // path that fits and 260 the first that does not.
    for (const size_t placedLength : {size_t{259}, size_t{260}}) {
        SCOPED_TRACE(placedLength);
        // Fills the name so that the placed path has exactly the wanted length: 1 is the backslash
        // after the target, 9 are "maps\" and ".bsp". With a target of 120 characters and 259
        // wanted, that gives 129 letters, and 120 + 1 + 5 + 129 + 4 = 259.
        const std::string entry = "maps\\" + std::string(placedLength - target.size() - 1 - 9, 'd') + ".bsp";
        // If the extract path were too long as well, the refusal could come from there and the
        // test would prove nothing about the placed path.
        ASSERT_LE(extractFolder.size() + 1 + entry.size(), 259u) << "the extraction itself must fit";
        WriteStoredZip(downloads / "hl2-deep.zip", {FixtureFile(entry, "deep"), FixtureFile("materials\\x.vmt")});
        const TreeSnapshot before = TakeDriveSnapshot();
        const int result = InstallArchive((downloads / "hl2-deep.zip").c_str(), "gordon", nullptr, nullptr, nullptr);
        if (placedLength == 259) {
            EXPECT_EQ(0, result);
            // Cuts the five characters "maps\" from the entry, since the folder is already given
            // as Maps.
            EXPECT_EQ("deep", ReadFileBytes(target + "\\Maps\\" + entry.substr(5)));
            // No fixture cleans up here. Without the target and the records gone, the second round
            // would start as a reinstall.
            RemoveTree(target);
            RemoveTree(TakeText(CorOSServices::GetInstallDataFolder("gordon")));
        } else {
            EXPECT_EQ(-1, result);
            // Stricter than the fixture's helper: no folder is exempt, so even the temporary
            // folder must be unchanged, which shows that nothing was extracted and left there.
            EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeDriveSnapshot()));
        }
    }
}

} // namespace
