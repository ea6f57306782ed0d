#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "CorStorePrefs.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestText.h"
#include "corworks.h"

namespace {

std::vector<std::string> TakeUsers()
{
    int count = -1;
    char** users = CorStorePrefs::GetListOfUsers(&count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(TakeStorePrefsText(users[i]));
    delete[] users;
    return names;
}

void SetSteamValue(HKEY root, const char* key, const char* name, const std::string& value)
{
    RegSetKeyValueA(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

TEST(StorePrefsWithoutSteam, AnswersNothing)
{
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetSteamExe()));
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetSourceModsFolder()));
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("hl2")));
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetSearchPathForGame("hl2")));
    EXPECT_EQ(0, CorStorePrefs::GetAppIDForGame("hl2"));
    EXPECT_EQ(0, CorStorePrefs::RequiresPAKFileBuild("bs"));
    EXPECT_TRUE(TakeUsers().empty());
    EXPECT_EQ("<null>", TakeText(GetMapsPathForGame("hl2")));
}

class StorePrefs : public testing::Test {
protected:
    ScratchFolder mFolder{"steam"};
    SteamSandbox mSteam{mFolder.Path()};
};

TEST_F(StorePrefs, FindsSteamAndItsSourceModsFolder)
{
    EXPECT_EQ(Lower(mSteam.Root() + "\\steam.exe"), TakeStorePrefsText(CorStorePrefs::GetSteamExe()));
    EXPECT_EQ(mSteam.SourceModsFolder(), TakeStorePrefsText(CorStorePrefs::GetSourceModsFolder()));

    SetSteamValue(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SteamExe", "d:/games/steam/steam.exe");
    EXPECT_EQ("d:\\games\\steam\\steam.exe", TakeStorePrefsText(CorStorePrefs::GetSteamExe()));
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SourceModInstallPath");
    EXPECT_EQ(Lower(mSteam.Root()) + "\\steamapps\\sourcemods", TakeStorePrefsText(CorStorePrefs::GetSourceModsFolder()));
}

TEST_F(StorePrefs, FallsBackToTheMachineWideInstallPath)
{
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SteamPath");
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SteamExe");
    const char* machineKey = "SOFTWARE\\WOW6432Node\\Valve\\Steam";
    SetSteamValue(HKEY_LOCAL_MACHINE, machineKey, "InstallPath", mSteam.Root());
    EXPECT_EQ(mSteam.Root() + "\\steam.exe", TakeStorePrefsText(CorStorePrefs::GetSteamExe()));
    EXPECT_EQ(220, CorStorePrefs::GetAppIDForGame("hl2"));
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, machineKey, "InstallPath");
}

TEST_F(StorePrefs, FindsMapsFoldersInEveryLibrary)
{
    const std::string libraries[] = {Lower(mSteam.Root()), mSteam.SecondLibrary(), mSteam.ThirdLibrary()};
    const struct {
        const char* game;
        const char* content;
    } contents[] = {{"hl2", "hl2"}, {"portal", "portal"}, {"portal2", "portal2"},
                    {"hl", "valve"}, {"of", "gearbox"},   {"bs", "bshift"}};
    for (const SandboxGame& game : SandboxGames()) {
        std::string content;
        for (const auto& c : contents)
            if (std::string(c.game) == game.name)
                content = c.content;
        const std::string expected =
            SteamSandbox::GameFolder(libraries[game.library], game.installDir) + "\\" + content + "\\maps";
        EXPECT_EQ(Lower(expected), Lower(TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame(game.name)))) << game.name;
        EXPECT_EQ(Lower(expected), Lower(TakeText(GetMapsPathForGame(game.name)))) << game.name;
    }
}

TEST_F(StorePrefs, AGameWithoutManifestOrUnknownHasNoMapsFolder)
{
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("hl2ep2")));
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("cstrike")));
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame(nullptr)));
    EXPECT_EQ("<null>", TakeText(GetMapsPathForGame("")));
    EXPECT_EQ("<null>", TakeText(GetMapsPathForGame(nullptr)));
}

TEST_F(StorePrefs, KnowsTheGamesIdsAndNeeds)
{
    const struct {
        const char* game;
        int appId;
        int pak;
    } games[] = {{"hl2", 220, 0},   {"hl2ep1", 380, 0}, {"hl2ep2", 420, 0}, {"lostcoast", 340, 0},
                 {"portal", 400, 0}, {"portal2", 620, 0}, {"swarm", 630, 0}, {"hl", 70, 0},
                 {"of", 50, 0},      {"bs", 130, 1},     {"HL2", 0, 0},     {"cstrike", 0, 0}};
    for (const auto& g : games) {
        EXPECT_EQ(g.appId, CorStorePrefs::GetAppIDForGame(g.game)) << g.game;
        EXPECT_EQ(g.pak, CorStorePrefs::RequiresPAKFileBuild(g.game) != 0) << g.game;
    }
    EXPECT_EQ(0, CorStorePrefs::GetAppIDForGame(nullptr));
    EXPECT_EQ(0, CorStorePrefs::RequiresPAKFileBuild(nullptr));
}

TEST_F(StorePrefs, GivesSearchPathsForSourceGamesOnly)
{
    EXPECT_EQ("Game |all_source_engine_paths|hl2", TakeStorePrefsText(CorStorePrefs::GetSearchPathForGame("hl2")));
    EXPECT_EQ("Game |all_source_engine_paths|ep2\n"
              "Game |all_source_engine_paths|episodic\n"
              "Game |all_source_engine_paths|hl2",
              TakeStorePrefsText(CorStorePrefs::GetSearchPathForGame("hl2ep2")));
    for (const char* game : {"hl", "of", "bs", "cstrike"})
        EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetSearchPathForGame(game))) << game;
}

TEST_F(StorePrefs, ListsTheAccountNamesInFileOrder)
{
    EXPECT_EQ((std::vector<std::string>{"gordon", "alyx"}), TakeUsers());
}

TEST_F(StorePrefs, ToleratesMissingAndBrokenSteamFiles)
{
    WriteTextFile(mSteam.Root() + "\\config\\loginusers.vdf", "\"users\" { \"1\" { \"AccountName\" ");
    DeleteFileA((mSteam.Root() + "\\steamapps\\libraryfolders.vdf").c_str());
    EXPECT_TRUE(TakeUsers().empty());
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("portal2"))) << "listed in the removed file only";
    EXPECT_NE("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("portal")));
}

} // namespace
