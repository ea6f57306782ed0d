/*
 * Checks the text files generated for a mod folder: gameinfo.txt, liblist.gam and
 * resource\ClientScheme.res. The game decides which of them are written: hl, of and bs get
 * liblist.gam and no client scheme, while hl2 gets the scheme and gameinfo.txt but no liblist.gam.
 * Most tests write into a scratch mod folder and compare the stored bytes, line ends included. The
 * gameinfo text is also tested on its own through BuildGameInfoText, and the file tests then use
 * that function to make their expected content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "Cor7zArchive.h"
#include "CorStorePrefs.h"
#include "GeneratedModFiles.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestText.h"
#include "TextLines.h"

namespace {

class ModFiles : public testing::Test {
protected:
    ScratchFolder mSteamFolder{"steam"};
    // Must stay declared after mSteamFolder, whose path it takes.
    SteamSandbox mSteam{mSteamFolder.Path()};
    ScratchFolder mMod{"mod"};
};

TEST_F(ModFiles, GameInfoTextForASourceGame)
{
    // Taken from the store preferences at run time, so this test fixes the layout around the
    // search paths and not the paths themselves.
    const std::string searchPath = TakeText(CorStorePrefs::GetSearchPathForGame("hl2"));
    EXPECT_EQ("\"GameInfo\"\n"
              " {\n"
              "     game \"coolmap.bsp\"\n"
              "     title \"Coolmap via Brisko\"\n"
              "     type singleplayer_only\n"
              "     hasportals 0\n"
              "    icon \"resource/gameicon\"\n"
              "     FileSystem\n"
              "     {\n"
              "         SteamAppId 220\n"
              "         ToolsAppId 211\n"
              "         SearchPaths\n"
              "         {\n"
              "             Game |gameinfo_path|.\n"
              "             " + searchPath + "\n"
              "             \n"
              "         }\n"
              "     }\n"
              " }",
              TakeText(BuildGameInfoText("coolmap.bsp", "hl2")));
}

TEST_F(ModFiles, GameInfoTextVariesWithTheGame)
{
    struct Case {
        const char* game;
        const char* hasPortals;
        const char* appId;
    };
    for (const Case& c : {Case{"portal", "     hasportals 1", "         SteamAppId 400"},
                          Case{"portal2", "     hasportals 1", "         SteamAppId 620"},
                          Case{"hl", "     hasportals 0", "         SteamAppId 70"}}) {
        SCOPED_TRACE(c.game);
        // The line numbers used below count from 0: 3 is the title, 5 hasportals, 9 SteamAppId and
        // 14 the first search path. They hold for any number of search paths, as these come after
        // the other lines.
        const std::vector<std::string> lines = SplitLines(TakeText(BuildGameInfoText("m.bsp", c.game)));
        // A single search path line makes exactly 19 lines. The check must stop the test, because
        // the lines are indexed next.
        ASSERT_LE(19u, lines.size()); // the search paths may take several lines
        EXPECT_EQ(c.hasPortals, lines[5]);
        EXPECT_EQ(c.appId, lines[9]);
    }
    // Without search paths from the store preferences, the game name stands there.
    EXPECT_EQ("             hl", SplitLines(TakeText(BuildGameInfoText("m.bsp", "hl")))[14]);
    EXPECT_EQ("<null>", TakeText(BuildGameInfoText(nullptr, "hl2")));
    EXPECT_EQ("<null>", TakeText(BuildGameInfoText("m.bsp", nullptr)));
}

TEST_F(ModFiles, TitleFromTheName)
{
    // The extension goes, and so does everything up to and including "sp-" in any letter case,
    // even at the end of a longer word: "wasp-nest" gives "Nest". Each dash becomes a blank, so
    // two dashes give two. A dash starts a new capital but an underscore does not, as in
    // "De_dust2", while a letter after a digit gets one, as in "2Nd". "sp-.bsp" leaves an empty
    // title.
    const std::pair<const char*, const char*> titles[] = {
        {"hl2-sp-the-lost-coast.7z", "The Lost Coast"}, {"coolmap.bsp", "Coolmap"},
        {"my-2nd-map.bsp", "My 2Nd Map"},               {"wasp-nest.bsp", "Nest"},
        {"de_dust2.bsp", "De_dust2"},                   {"HL2-SP-big-city.zip", "Big City"},
        {"a--b.bsp", "A  B"},                           {"sp-.bsp", ""},
    };
    for (const auto& title : titles) {
        SCOPED_TRACE(title.first);
        EXPECT_EQ(std::string("     title \"") + title.second + " via Brisko\"",
                  SplitLines(TakeText(BuildGameInfoText(title.first, "hl2")))[3]);
    }
}

TEST_F(ModFiles, GameInfoFileIsWrittenInTextMode)
{
    WriteGameInfoFile("coolmap.bsp", "hl2", mMod.Path().c_str());
    // Text mode turns each line feed into CR LF, and the writer adds one line end that the built
    // text lacks.
    EXPECT_EQ(WithCrLf(TakeText(BuildGameInfoText("coolmap.bsp", "hl2")) + "\n"), ReadFileBytes(mMod / "gameinfo.txt"));

    // A text that cannot be built leaves an earlier file alone.
    WriteTextFile(mMod / "gameinfo.txt", "kept");
    // The text has to be built before the file is opened, since opening it for writing would
    // already empty it.
    WriteGameInfoFile(nullptr, "hl2", mMod.Path().c_str());
    EXPECT_EQ("kept", ReadFileBytes(mMod / "gameinfo.txt"));
}

TEST_F(ModFiles, LiblistVariantsByApplicationId)
{
    // The last line has no line end, unlike in gameinfo.txt.
    const std::string valve = "game \"coolmap.bsp\"\r\nurl_info \"\"\r\nurl_dl \"\"\r\nversion \"1.0\"\r\n"
                              "hlversion \"1101\"\r\ntype \"single\"\r\ngamedll \"..\\valve\\dlls\\hl.dll\"\r\n"
                              "cldll \"0\"";
    const std::string gearbox = "game \"coolmap.bsp\"\r\nurl_info \"\"\r\nurl_dl \"\"\r\nversion \"1.0\"\r\n"
                                "hlversion \"1111\"\r\ntype \"single\"\r\n"
                                "gamedll \"..\\gearbox\\dlls\\opfor.dll\"\r\ncldll \"0\"";
    // "bs" takes the same text as "hl"; only "of" gets the gearbox library and the other
    // hlversion.
    const std::pair<const char*, std::string> cases[] = {{"hl", valve}, {"bs", valve}, {"of", gearbox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // All three games write to the same folder, so each call must replace the file of the one
        // before.
        WriteLiblistFile("coolmap.bsp", c.first, mMod.Path().c_str());
        EXPECT_EQ(c.second, ReadFileBytes(mMod / "liblist.gam"));
    }
    // A folder of its own is needed because mMod already holds a liblist.gam from the loop.
    ScratchFolder sourceMod("source mod");
    WriteLiblistFile("coolmap.bsp", "hl2", sourceMod.Path().c_str());
    EXPECT_FALSE(PathExists(sourceMod / "liblist.gam"));
}

// The scheme read back as blocks: each line names its path of keys.
std::vector<std::string> SchemeOutline(const std::string& text)
{
    std::vector<std::string> outline;
    std::vector<std::string> path;
    // The name of a block stands on the line before its "{", so the last key seen is the one to
    // enter.
    std::string lastKey;
    for (const std::string& raw : SplitLines(text)) {
        std::string line = raw;
        // In a line of tabs alone nothing is found, and erasing up to npos empties it, so it is
        // skipped like a blank line.
        line.erase(0, line.find_first_not_of('\t'));
        if (line == "{") {
            path.push_back(lastKey);
        } else if (line == "}") {
            // Needs balanced braces: each "}" takes off the key that its "{" put on.
            path.pop_back();
        } else if (!line.empty()) {
            std::string joined;
            for (const std::string& key : path)
                joined += key + "/";
            // The key ends at the first tab and keeps its quotes, so a FgColor line in
            // BaseSettings becomes Scheme/BaseSettings/"FgColor". A line without a tab is taken
            // whole.
            outline.push_back(joined + line.substr(0, line.find('\t')));
            lastKey = line.substr(0, line.find('\t'));
        }
    }
    return outline;
}

TEST_F(ModFiles, ClientSchemeHasTheBlocksInOrder)
{
    // A null archive is allowed and means that there is no scheme of its own to look for.
    WriteClientSchemeFile(nullptr, "hl2", mMod.Path().c_str());
    const std::string stored = ReadFileBytes(mMod / "resource\\ClientScheme.res");
    std::string text;
    // Taking out every CR and putting one back before each LF must give the stored bytes again.
    // That rules out both a bare LF and a stray CR.
    for (char c : stored)
        if (c != '\r')
            text += c;
    ASSERT_EQ(WithCrLf(text), stored);
    ASSERT_EQ('\n', text.back());
    // The final line end is cut off so that it does not count as an empty line.
    const std::vector<std::string> lines = SplitLines(text.substr(0, text.size() - 1));
    EXPECT_EQ(552u, lines.size());

    const std::vector<std::string> outline = SchemeOutline(text);
    const std::vector<std::string> start = {
        "Scheme", "Scheme/Colors", "Scheme/BaseSettings", "Scheme/BaseSettings/\"FgColor\""};
    EXPECT_EQ(start, std::vector<std::string>(outline.begin(), outline.begin() + 4));
    EXPECT_EQ("Scheme/CustomFontFiles/\"2\"", outline.back());
    // The outline is compared only at its start and end. These pieces of text cover places in
    // between, such as the step from the end of BaseSettings to the first font.
    EXPECT_NE(text.find("\t\t\"Main.BottomBorder\"\t\t\"32\"\n\t}\n\tFonts\n\t{\n\t\t\"DebugFixed\"\n"),
              std::string::npos);
    EXPECT_NE(text.find("\t\t\t\"6\"\n\t\t\t{\n\t\t\t\t\"name\"\t\t\"Arial\"\n\t\t\t\t\"tall\"\t\t\"12\"\n"
                        "\t\t\t\t\"range\"\t\t\"0x0000 0x00FF\"\n\t\t\t\t\"weight\"\t\t\"0\"\n\t\t\t}\n\t\t}\n"
                        "\t\t\"DefaultVerySmall\"\n"),
              std::string::npos);
    EXPECT_NE(text.find("\t\tHDRDemoText\n"), std::string::npos);
    EXPECT_NE(text.find("\t\t\"1\"\t\t\"resource/HALFLIFE2.ttf\"\n"), std::string::npos);
}

TEST_F(ModFiles, ClientSchemeIsLeftOutForLiblistGamesAndArchivesWithTheirOwn)
{
    for (const char* game : {"hl", "of", "bs"})
        WriteClientSchemeFile(nullptr, game, mMod.Path().c_str());
    EXPECT_FALSE(PathExists(mMod / "resource\\ClientScheme.res"));

    ScratchFolder archives("archives");
    const std::string withScheme = archives / "withscheme.zip";
    // The scheme lies in a subfolder and in another letter case, and must still count as the
    // archive's own.
    MakeFixtureArchive(withScheme, "7zr",
                       {FixtureFile("maps\\a.bsp"), FixtureFile("Stuff\\Resource\\ClientScheme.RES")});
    Cor7zArchive archive(withScheme.c_str());
    // Tells an archive that could not be read apart from a scheme that was wrongly written.
    ASSERT_FALSE(archive.GetAllEntries().empty());
    WriteClientSchemeFile(&archive, "hl2", mMod.Path().c_str());
    EXPECT_FALSE(PathExists(mMod / "resource\\ClientScheme.res"));
}

TEST_F(ModFiles, GameInfoForArchiveLeavesOutGoldSrcGames)
{
    ScratchFolder archives("archives");
    const std::string path = archives / "hl2-sp-the-lost-coast.zip";
    MakeFixtureArchive(path, "7zr", {FixtureFile("maps\\a.bsp")});
    Cor7zArchive archive(path.c_str());

    // Runs before the hl2 call, while the folder is still empty, so that a gameinfo.txt could only
    // come from this game.
    WriteGameInfoForArchive(&archive, "bs", mMod.Path().c_str());
    EXPECT_FALSE(PathExists(mMod / "gameinfo.txt"));
    EXPECT_TRUE(IsGoldSrcGame("bs"));
    EXPECT_FALSE(IsGoldSrcGame("hl2"));
    EXPECT_FALSE(IsGoldSrcGame(nullptr));

    WriteGameInfoForArchive(&archive, "hl2", mMod.Path().c_str());
    // The name is the archive's file name without its folder, which makes the title "The Lost
    // Coast".
    EXPECT_EQ(WithCrLf(TakeText(BuildGameInfoText("hl2-sp-the-lost-coast.zip", "hl2")) + "\n"),
              ReadFileBytes(mMod / "gameinfo.txt"));
}

} // namespace
