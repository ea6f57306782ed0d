// Where each game reads user content: archives of the multiplayer games
// placed where the game reads them, started as the game starts a map,
// verified and removed again; a folder that every installation of a game
// shares, with each installation owning only its own files in it.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "CorOSServices.h"
#include "GameRootFolder.h"
#include "GameTable.h"
#include "PathText.h"
#include "PlacedFileCheck.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "TextLines.h"
#include "TreeSnapshot.h"
#include "corworks.h"

namespace {

// Every install, play, check and uninstall below runs as this one user. The fixture clears only
// this user's folder, so a call made under another name would leave its records behind.
const char kUser[] = "gordon";

struct PlacedFile {
    const char* path; // below the folder the game reads user content from
    const char* content;
};

// One row drives the whole install, play, check and uninstall test. The paths in items are those
// inside the archive and the paths in placed are those expected on disk, so the two differ where
// the install drops a top folder or moves a loose map into maps. The size of placed is also the
// expected count of checked files, so every file that is installed has to be listed.
struct GameArchiveCase {
    const char* label;
    const char* game;
    const char* archive;
    const char* tool;
    std::vector<FixtureItem> items;
    const char* readFrom; // below the game's content folder, "" for <content>_addon beside it
    std::vector<PlacedFile> placed;
    const char* map; // the map play starts: the first recorded, as 7-Zip lists them
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its label
// instead of the bytes of the struct. It has to stay in the namespace of the type to be found.
void PrintTo(const GameArchiveCase& c, std::ostream* out)
{
    *out << c.label;
}

// The folder an archive's content lands in, for the case's game.
std::string ReadFolderOf(const GameArchiveCase& c)
{
    // The maps path without its last part is the content folder: a path ending in cstrike\maps
    // gives one ending in cstrike.
    const std::string content = FolderPartOf(TakeText(GetMapsPathForGame(c.game)).c_str());
    // The suffix is joined without a backslash because the addon folder is a sibling of the
    // content folder, not a child: cstrike becomes cstrike_addon. No archive name follows, since
    // all installations share that folder.
    if (!*c.readFrom)
        return content + "_addon";
    // In the other folders each installation has a subfolder named after the archive, extension
    // included, such as custom\css-dust9pack.7z.
    return content + "\\" + c.readFrom + "\\" + c.archive;
}

// Builds the exact text the Steam log must hold. Only the path of the executable is lowered; the
// map keeps its case. For css and cs_yard it ends in -applaunch 240 +map "cs_yard". The game must
// be a row of the table, as the result of the lookup is used without a check.
std::string SteamCommandLine(const SteamSandbox& steam, const char* game, const char* map)
{
    return "\"" + Lower(steam.SteamExe()) + "\" -applaunch " + std::to_string(FindSteamGame(game)->appId) +
           " +map \"" + map + "\"";
}

class GamePlacement : public testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, which renews the members, but the user
    // folder is none of them and has to be removed by hand. Removing it beforehand as well covers
    // a run that was stopped before its TearDown.
    void SetUp() override { RemoveTree(UserFolder()); }
    void TearDown() override { RemoveTree(UserFolder()); }

    static std::string UserFolder() { return TakeText(CorOSServices::GetInstallDataFolder(kUser)); }

    // The name matters beyond the file: its prefix, such as css-, selects the game, and the whole
    // name is what Play, Verify and UninstallArchive are given later. A failure is recorded with
    // EXPECT because the ASSERT macros can't be used in a function that returns a value.
    std::string MakeArchive(const std::string& name, const std::string& tool, const std::vector<FixtureItem>& items)
    {
        const std::string path = mDownloads / name;
        EXPECT_EQ(0, MakeFixtureArchive(path, tool, items));
        return path;
    }

    // The Steam tree an install may change: the libraries and sourcemods,
    // without the stand-in Steam's log of what it was asked to start.
    TreeSnapshot SteamTree() const
    {
        TreeSnapshot tree = TakeTreeSnapshot(mSteamFolder.Path());
        // The log grows with each Play between two snapshots, so leaving it in would make an
        // unchanged tree look changed. erase returns the item after the removed one, so the
        // iterator is advanced only when an item is kept.
        for (auto item = tree.begin(); item != tree.end();)
            item = Lower(item->first) == Lower(mSteam.SteamCommandLog()) ? tree.erase(item) : std::next(item);
        return tree;
    }

    // Takes the name an installation is known by: the archive's file name with its extension, or
    // for a single map the name without it, as in de_single. The library's status is returned as
    // it is, for the caller to compare with COR_OK.
    static int Play(const char* installed)
    {
        // The empty braces zero the whole struct, so the fields not set below go in as null or
        // zero instead of stray values.
        CorInstallationOptions options = {};
        options.size = sizeof options;
        options.installed = installed;
        options.user = kUser;
        return CorPlay(&options);
    }

    // Records a failure if the check can't be made, but still returns the result, so callers can
    // compare the count and the lists of missing and changed files.
    static PlacedFileCheck Verify(const char* installed)
    {
        PlacedFileCheck check;
        EXPECT_TRUE(CheckPlacedFiles(installed, kUser, check)) << installed;
        return check;
    }

    // The command lines Steam received, each ended by CR LF.
    std::vector<std::string> SteamLines() const
    {
        // The last line ends in a line break too, which leaves an empty piece after it. That piece
        // is dropped first, then the CR at the end of each remaining line: "a" CR LF "b" CR LF
        // gives "a" and "b".
        std::vector<std::string> lines = SplitLines(ReadFileBytes(mSteam.SteamCommandLog()));
        lines.pop_back();
        for (std::string& line : lines)
            line.pop_back();
        return lines;
    }

    // The next command line that Steam received; "" when none came in time.
    std::string NextSteamLine()
    {
        // The log may be written only after Play has returned, so this polls until it holds more
        // lines than were already taken. Tests should take one line after each Play; a line left
        // unread would be returned for the next one.
        WaitUntil([&]() { return SteamLines().size() > mSeen; });
        const std::vector<std::string> lines = SteamLines();
        // mSeen moves on only when a line was there, so after a timeout the next call still looks
        // for the same line. The first call returns lines[0] and leaves mSeen at 1.
        return lines.size() > mSeen ? lines[mSeen++] : std::string();
    }

    // Returns the text the last library call left, and its status if asked for, so it has to run
    // before another call replaces them. When streamed into an assertion it is evaluated only if
    // that assertion fails.
    static std::string LastSubject(int* status = nullptr)
    {
        char* subject = nullptr;
        const int last = CorLastStatus(&subject);
        if (status)
            *status = last;
        return TakeText(subject);
    }

    // The order of these members matters: mSteam is built from the path of mSteamFolder, and
    // members are constructed in the order they are declared and destroyed in reverse.
    ScratchFolder mSteamFolder{"steam"};
    SteamSandbox mSteam{mSteamFolder.Path()};
    ScratchFolder mDownloads{"downloads"};
    size_t mSeen = 0;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one GamePlacement already has.
class GameArchives : public GamePlacement, public testing::WithParamInterface<GameArchiveCase> {};

// Each archive goes where its game reads it, with nothing of a mod of its
// own, starts with its map, verifies clean and leaves the tree as it was.
TEST_P(GameArchives, GoWhereTheGameReadsThemAndAwayAgain)
{
    const GameArchiveCase& c = GetParam();
    const std::string archive = MakeArchive(c.archive, c.tool, c.items);
    // This snapshot is compared twice: after the install, when only additions are allowed, and
    // after the uninstall, when nothing may differ.
    const TreeSnapshot before = SteamTree();
    ASSERT_EQ(0, InstallArchive(archive.c_str(), kUser, nullptr, nullptr, nullptr)) << LastSubject();

    const std::string folder = ReadFolderOf(c);
    for (const PlacedFile& file : c.placed)
        EXPECT_EQ(file.content, ReadFileBytes(folder + "\\" + file.path)) << file.path;
    // Everything new lies in that folder: no gameinfo.txt, chapters or
    // sourcemods mod beside it.
    for (const std::string& change : TreeChanges(before, SteamTree())) {
        // Each change starts with a two-character mark, "+ " for something new. A file of the game
        // that was altered or removed would carry another mark and fail here.
        EXPECT_EQ("+ ", change.substr(0, 2)) << change;
        // A new path passes if it is the folder or lies in it, or if it is a parent that had to be
        // made for it, such as custom. The added backslash makes whole folder names match, so a
        // neighbour whose name merely begins with the folder's name is not taken for a part of it.
        EXPECT_TRUE(Lower(change.substr(2) + "\\").find(Lower(folder) + "\\") == 0 ||
                    Lower(folder).find(Lower(change.substr(2)) + "\\") == 0)
            << change;
    }
    EXPECT_FALSE(PathExists(folder + "\\gameinfo.txt"));
    EXPECT_FALSE(PathExists(folder + "\\liblist.gam"));

    ASSERT_EQ(COR_OK, Play(c.archive));
    // The whole line is compared, so this also shows that no -game switch was passed: the game
    // itself starts, not a mod.
    EXPECT_EQ(SteamCommandLine(mSteam, c.game, c.map), NextSteamLine());

    const PlacedFileCheck check = Verify(c.archive);
    // The count must match exactly, seven for the css row, so a file that was recorded without
    // being expected fails as well as one that was left out.
    EXPECT_EQ(static_cast<int>(c.placed.size()), check.checked);
    EXPECT_TRUE(check.missing.empty() && check.changed.empty());

    ASSERT_EQ(0, UninstallArchive(c.archive, kUser)) << LastSubject();
    // Folders count as changes too, so any that the install made on the way must be gone along
    // with the files.
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, SteamTree()));
}

// The rows differ in layout as well as in game. The css pack already has its folders, the tf2 map
// lies loose and must end up in maps, and the gmod and cs archives have a top folder, gm_park or
// cstrike, that must not appear on disk. The css row expects cs_yard to start although de_dust9
// comes first in its items.
const GameArchiveCase kGameArchives[] = {
    {"CounterStrikeSourceMapPack", "css", "css-dust9pack.7z", "7zr",
     {FixtureFile("maps\\de_dust9.bsp", "dust9"), FixtureFile("maps\\de_dust9.nav", "nav"),
      FixtureFile("maps\\cs_yard.bsp", "yard"), FixtureFile("materials\\dust9\\wall.vmt", "vmt"),
      FixtureFile("materials\\dust9\\wall.vtf", "vtf"), FixtureFile("models\\dust9\\crate.mdl", "mdl"),
      FixtureFile("models\\dust9\\crate.vvd", "vvd")},
     "custom",
     {{"maps\\de_dust9.bsp", "dust9"},
      {"maps\\de_dust9.nav", "nav"},
      {"maps\\cs_yard.bsp", "yard"},
      {"materials\\dust9\\wall.vmt", "vmt"},
      {"materials\\dust9\\wall.vtf", "vtf"},
      {"models\\dust9\\crate.mdl", "mdl"},
      {"models\\dust9\\crate.vvd", "vvd"}},
     "cs_yard"},
    {"TeamFortressMapWithItsSounds", "tf2", "tf2-koth_hill.zip", "infozip-files-only",
     {FixtureFile("koth_hill.bsp", "hill"), FixtureFile("sound\\hill\\bell.wav", "bell"),
      FixtureFile("sound\\hill\\wind.mp3", "wind")},
     "custom",
     {{"maps\\koth_hill.bsp", "hill"}, {"sound\\hill\\bell.wav", "bell"}, {"sound\\hill\\wind.mp3", "wind"}},
     "koth_hill"},
    {"GarrysModAddon", "gmod", "gmod-gm_park.zip", "infozip",
     {FixtureFile("gm_park\\addon.json", "{}"), FixtureFile("gm_park\\maps\\gm_park.bsp", "park"),
      FixtureFile("gm_park\\materials\\park\\grass.vmt", "grass")},
     "addons",
     {{"addon.json", "{}"}, {"maps\\gm_park.bsp", "park"}, {"materials\\park\\grass.vmt", "grass"}},
     "gm_park"},
    {"CounterStrikeMapPackWithWadAndOverview", "cs", "cs-aztec2.7z", "7zr",
     {FixtureFile("cstrike\\maps\\de_aztec2.bsp", "aztec"), FixtureFile("cstrike\\de_aztec2.wad", "wad"),
      FixtureFile("cstrike\\overviews\\de_aztec2.bmp", "bmp"), FixtureFile("cstrike\\overviews\\de_aztec2.txt", "txt")},
     "",
     {{"maps\\de_aztec2.bsp", "aztec"},
      {"de_aztec2.wad", "wad"},
      {"overviews\\de_aztec2.bmp", "bmp"},
      {"overviews\\de_aztec2.txt", "txt"}},
     "de_aztec2"},
};

// The labels become part of the test names, so they have to be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Games, GameArchives, testing::ValuesIn(kGameArchives),
                         [](const testing::TestParamInfo<GameArchiveCase>& param) { return param.param.label; });

// An archive with its own gameinfo.txt or liblist.gam is a mod for every
// game: a folder of its own, started with -game.
TEST_F(GamePlacement, AModOfAMultiplayerGameStaysAMod)
{
    const std::string sourceMod = MakeArchive(
        "css-mymod.zip", "infozip",
        {FixtureFile("MyMod\\gameinfo.txt", "\"GameInfo\"\n{\n game \"My Mod\"\n}\n"), FixtureFile("MyMod\\maps\\de_m.bsp", "m")});
    ASSERT_EQ(0, InstallArchive(sourceMod.c_str(), kUser, nullptr, nullptr, nullptr)) << LastSubject();
    // The mod's folder is named after the archive, not after the MyMod folder inside it, whose
    // content moves up one level.
    const std::string sourceModFolder = mSteam.SourceModsFolder() + "\\css-mymod.zip";
    EXPECT_EQ("m", ReadFileBytes(sourceModFolder + "\\maps\\de_m.bsp"));
    ASSERT_EQ(COR_OK, Play("css-mymod.zip"));
    // A Source mod is passed to -game by its full path, while the GoldSrc mod below is passed by
    // its folder name alone.
    EXPECT_EQ("\"" + Lower(mSteam.SteamExe()) + "\" -applaunch 240 -game \"" + sourceModFolder + "\"", NextSteamLine());

    const std::string goldSrcMod = MakeArchive(
        "cs-mymod.zip", "infozip",
        {FixtureFile("mymod\\liblist.gam", "game \"My Mod\"\n"), FixtureFile("mymod\\maps\\de_g.bsp", "g")});
    ASSERT_EQ(0, InstallArchive(goldSrcMod.c_str(), kUser, nullptr, nullptr, nullptr)) << LastSubject();
    // The GoldSrc mod becomes a folder directly in Half-Life, and the shared cstrike_addon must
    // not come into being for it, although the prefix is that of cs.
    const std::string halfLife = SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life");
    EXPECT_EQ("game \"My Mod\"\n", ReadFileBytes(halfLife + "\\cs-mymod.zip\\liblist.gam"));
    EXPECT_FALSE(PathExists(halfLife + "\\cstrike_addon"));
    ASSERT_EQ(COR_OK, Play("cs-mymod.zip"));
    EXPECT_EQ("\"" + Lower(mSteam.SteamExe()) + "\" -applaunch 10 -game \"cs-mymod.zip\"", NextSteamLine());
    EXPECT_EQ(0, UninstallArchive("css-mymod.zip", kUser));
    EXPECT_EQ(0, UninstallArchive("cs-mymod.zip", kUser));
}

// A single map goes where its game reads maps, alone; its uninstall leaves
// the tree as it was, also in the folder every installation shares.
TEST_F(GamePlacement, ASingleMapGoesWhereTheGameReadsIt)
{
    const struct {
        const char* game;
        const char* readFrom;
    } games[] = {{"css", "custom\\de_single"}, {"gmod", "addons\\de_single"}, {"cs", ""}};
    // The same map serves all three games. Each round uninstalls it before the next starts,
    // because every installation has the same name, de_single.
    const std::string map = mDownloads / "de_single.bsp";
    WriteTextFile(map, "single");
    for (const auto& game : games) {
        SCOPED_TRACE(game.game);
        const TreeSnapshot before = SteamTree();
        // The file name has no prefix to tell the game by, so the game is passed along.
        ASSERT_EQ(0, InstallBSP(map.c_str(), kUser, game.game, nullptr, nullptr));
        const std::string content = FolderPartOf(TakeText(GetMapsPathForGame(game.game)).c_str());
        const std::string folder = *game.readFrom ? content + "\\" + game.readFrom : content + "_addon";
        EXPECT_EQ("single", ReadFileBytes(folder + "\\maps\\de_single.bsp"));
        // The three are, for css, custom\de_single, its maps folder and the map. The count relies
        // on custom and addons being there before the install; having to make one would add a
        // fourth.
        EXPECT_EQ(3u, TreeChanges(before, SteamTree()).size()) << "the folder, its maps and the map alone";
        ASSERT_EQ(COR_OK, Play("de_single"));
        EXPECT_EQ(SteamCommandLine(mSteam, game.game, "de_single"), NextSteamLine());
        ASSERT_EQ(0, UninstallArchive("de_single", kUser));
        EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, SteamTree()));
    }
}

// Two Counter-Strike map packs share cstrike_addon; each owns only its own
// files, whichever goes first.
class SharedAddonFolder : public GamePlacement, public testing::WithParamInterface<bool> {
protected:
    std::string AddonFolder() const { return FolderPartOf(TakeText(GetMapsPathForGame("cs")).c_str()) + "_addon"; }
};

TEST_P(SharedAddonFolder, EachInstallationRemovesOnlyItsOwnFiles)
{
    const bool firstGoesFirst = GetParam();
    // Both bring a ReadMe.txt, as nearly every pack does.
    const std::string first =
        MakeArchive("cs-first.zip", "infozip",
                    {FixtureFile("maps\\de_first.bsp", "first"), FixtureFile("de_first.wad", "wad"),
                     FixtureFile("ReadMe.txt", "first's")});
    const std::string second = MakeArchive(
        "cs-second.zip", "infozip",
        {FixtureFile("maps\\de_second.bsp", "second"), FixtureFile("overviews\\de_second.txt", "overview"),
         FixtureFile("ReadMe.txt", "second's")});
    const TreeSnapshot before = SteamTree();

    ASSERT_EQ(0, InstallArchive(first.c_str(), kUser, nullptr, nullptr, nullptr)) << LastSubject();
    // Said once, after the first install into the folder.
    int status = -1;
    // A successful install can leave a text as well, so the status is checked to be COR_OK beside
    // it. It starts at -1 to show that the call really set it.
    EXPECT_NE(std::string::npos, LastSubject(&status).find("\"Allow custom addon content\""));
    EXPECT_EQ(COR_OK, status);
    ASSERT_EQ(0, InstallArchive(second.c_str(), kUser, nullptr, nullptr, nullptr)) << LastSubject();
    // The folder exists by now, so the second install has nothing to tell; "<null>" is how a
    // missing text reads here.
    EXPECT_EQ("<null>", LastSubject());

    const std::string addon = AddonFolder();
    EXPECT_EQ("first", ReadFileBytes(addon + "\\maps\\de_first.bsp"));
    EXPECT_EQ("second", ReadFileBytes(addon + "\\maps\\de_second.bsp"));
    // A ReadMe.txt at the top of both archives would collide in the shared folder, so each goes
    // into a subfolder named after its archive, while the maps stay in the common maps folder
    // where the game looks.
    EXPECT_EQ("first's", ReadFileBytes(addon + "\\cs-first.zip\\ReadMe.txt"));
    EXPECT_EQ("second's", ReadFileBytes(addon + "\\cs-second.zip\\ReadMe.txt"));
    EXPECT_EQ(3, Verify("cs-first.zip").checked);
    EXPECT_EQ(3, Verify("cs-second.zip").checked);
    // Both maps lie in the same folder, so starting de_second shows that the map comes from the
    // installation's own record and not from what the folder holds.
    ASSERT_EQ(COR_OK, Play("cs-second.zip"));
    EXPECT_EQ(SteamCommandLine(mSteam, "cs", "de_second"), NextSteamLine());

    const char* goesFirst = firstGoesFirst ? "cs-first.zip" : "cs-second.zip";
    const char* stays = firstGoesFirst ? "cs-second.zip" : "cs-first.zip";
    ASSERT_EQ(0, UninstallArchive(goesFirst, kUser)) << LastSubject();
    // Each line compares a state with the order under test. If the first pack goes first,
    // de_first.bsp must be gone, while de_second.bsp and its overview must still be there; in the
    // other order all three turn round.
    EXPECT_EQ(firstGoesFirst, !PathExists(addon + "\\maps\\de_first.bsp"));
    EXPECT_EQ(!firstGoesFirst, !PathExists(addon + "\\maps\\de_second.bsp"));
    EXPECT_EQ(firstGoesFirst, PathExists(addon + "\\overviews\\de_second.txt"));
    const PlacedFileCheck left = Verify(stays);
    EXPECT_EQ(3, left.checked);
    EXPECT_TRUE(left.missing.empty() && left.changed.empty());

    // Only with the last installation may the shared folder itself go, which the comparison with
    // the tree before both installs requires.
    ASSERT_EQ(0, UninstallArchive(stays, kUser)) << LastSubject();
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, SteamTree()));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, SharedAddonFolder, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "FirstInstalledGoesFirst" : "LastInstalledGoesFirst");
                         });

// An archive that would replace another installation's file, or one of
// the game's, is refused before anything is written, naming both; its own
// files it replaces on a reinstall.
TEST_F(SharedAddonFolder, AnInstallThatWouldReplaceAnothersFileIsRefused)
{
    // This test borrows the parameterized fixture for AddonFolder only. Run through TEST_F it has
    // no parameter, so GetParam must not be called here.
    const std::string first = MakeArchive("cs-first.zip", "infozip", {FixtureFile("maps\\de_first.bsp", "first")});
    ASSERT_EQ(0, InstallArchive(first.c_str(), kUser, nullptr, nullptr, nullptr)) << LastSubject();
    ASSERT_EQ(0, InstallArchive(first.c_str(), kUser, nullptr, nullptr, nullptr)) << LastSubject();

    // One of the two files is free and one is taken. An install that checked each file just before
    // writing it could leave de_rival.bsp behind.
    const std::string rival = MakeArchive(
        "cs-rival.zip", "infozip", {FixtureFile("maps\\de_rival.bsp", "rival"), FixtureFile("maps\\de_first.bsp", "mine")});
    // The whole drive is compared, not just the Steam tree, so a refused install may not leave a
    // record elsewhere either. Only the temp folder is exempt.
    TreeSnapshot before = TakeDriveSnapshot();
    int status = 0;
    EXPECT_EQ(-1, InstallArchive(rival.c_str(), kUser, nullptr, nullptr, nullptr));
    const std::string subject = LastSubject(&status);
    EXPECT_EQ(COR_FILE_TAKEN, status);
    EXPECT_NE(std::string::npos, subject.find("cs-rival.zip")) << subject;
    EXPECT_NE(std::string::npos, subject.find("cs-first.zip")) << subject;
    EXPECT_NE(std::string::npos, Lower(subject).find(Lower(AddonFolder() + "\\maps\\de_first.bsp"))) << subject;
    EXPECT_EQ(std::vector<std::string>(), ChangesOutside(TreeChanges(before, TakeDriveSnapshot()),
                                                          {CorOSServices::GetTempFolder()}));
    EXPECT_EQ("first", ReadFileBytes(AddonFolder() + "\\maps\\de_first.bsp"));

    // Written directly, this file belongs to no installation, so it has to be treated as the
    // game's own.
    WriteTextFile(AddonFolder() + "\\maps\\de_game.bsp", "the game's");
    const std::string overGame = MakeArchive("cs-overgame.zip", "infozip", {FixtureFile("maps\\de_game.bsp", "mine")});
    before = TakeDriveSnapshot();
    EXPECT_EQ(-1, InstallArchive(overGame.c_str(), kUser, nullptr, nullptr, nullptr));
    // Neither the archive's name nor the map's contains these words, so they can only come from
    // the message naming the owner.
    EXPECT_NE(std::string::npos, LastSubject().find("the game")) << LastSubject();
    EXPECT_EQ(std::vector<std::string>(), ChangesOutside(TreeChanges(before, TakeDriveSnapshot()),
                                                          {CorOSServices::GetTempFolder()}));
    EXPECT_EQ("the game's", ReadFileBytes(AddonFolder() + "\\maps\\de_game.bsp"));
    EXPECT_NE(std::string::npos, std::string(CorStatusText(COR_FILE_TAKEN, "CorInstall")).find("placed"));
}

} // namespace
