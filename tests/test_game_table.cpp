// The table of games: its rows agree with themselves, and every rule that
// tells games apart reads them, so that a new row is all a new game needs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ArchiveAnalysis.h"
#include "CorStorePrefs.h"
#include "GameRootFolder.h"
#include "GameTable.h"
#include "GeneratedModFiles.h"
#include "MarkerNames.h"
#include "ModLaunchers.h"
#include "RemovalPlan.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

bool IsGoldSrc(const SteamGame& game)
{
    return game.engine == eENGINE_GOLDSRC;
}

TEST(GameTable, RowsAgreeWithThemselves)
{
    std::set<std::string> names;
    std::set<int> appIds;
    std::set<std::string> contentFolders;
    for (const SteamGame& game : KnownSteamGames()) {
        SCOPED_TRACE(game.name);
        EXPECT_TRUE(names.insert(game.name).second);
        EXPECT_TRUE(appIds.insert(game.appId).second);
        EXPECT_TRUE(contentFolders.insert(game.contentFolder).second);
        EXPECT_NE(std::string(), game.installFolder);
        // A GoldSrc mod gets a liblist.gam and mounts nothing; a Source mod
        // searches its game's own content first.
        EXPECT_EQ(IsGoldSrc(game), game.liblist.gameDll != nullptr && game.liblist.hlVersion != nullptr);
        EXPECT_EQ(IsGoldSrc(game), game.mountedContent.empty());
        if (!IsGoldSrc(game)) {
            EXPECT_STREQ(game.contentFolder, game.mountedContent.front());
        }
        const unsigned goldSrcTraits = kKeepsGoldSrcMods | kNeedsPakFile | kLaunchesModByFolderName;
        const unsigned sourceTraits = kHasPortals | kBundlesInstallAsMods;
        EXPECT_EQ(0u, game.traits & (IsGoldSrc(game) ? sourceTraits : goldSrcTraits));
    }
}

// Every prefix names its own game, also where a longer one of another game
// begins with it, and a guess from anywhere in a path finds it too.
TEST(GameTable, PrefixesNameTheirGame)
{
    std::set<int> matchOrders;
    for (const SteamGame& game : KnownSteamGames()) {
        for (const GamePrefix& prefix : game.prefixes) {
            SCOPED_TRACE(prefix.text);
            EXPECT_TRUE(matchOrders.insert(prefix.matchOrder).second);
            EXPECT_EQ(game.name, GameNameFromPrefix((std::string(prefix.text) + "citadel.zip").c_str()));
            std::string guessed;
            ModTypeFromMarkerPath(("C:\\downloads\\my-" + std::string(prefix.text) + "citadel.zip").c_str(), guessed);
            EXPECT_EQ(prefix.fileNameOnly ? "" : game.name, guessed);
        }
    }
}

class GameRules : public testing::Test {
protected:
    ScratchFolder mSteamFolder{"steam"};
    SteamSandbox mSteam{mSteamFolder.Path()};
};

TEST_F(GameRules, ReadTheRowOfEveryGame)
{
    const std::string gameRoot = "C:\\Games\\Half-Life 2";
    RemovalSurroundings surroundings;
    surroundings.installedName = "mymod";
    surroundings.gameRootFolder = gameRoot;
    surroundings.contentFolders = KnownContentFoldersIn(gameRoot);
    ASSERT_EQ(std::vector<std::string>{gameRoot + "\\mymod"},
              PlanRemoval({gameRoot + "\\mymod"}, false, surroundings).folders);

    for (const SteamGame& game : KnownSteamGames()) {
        SCOPED_TRACE(game.name);
        EXPECT_EQ(game.appId, CorStorePrefs::GetAppIDForGame(game.name));
        EXPECT_EQ(game.Has(kNeedsPakFile), CorStorePrefs::RequiresPAKFileBuild(game.name) != 0);

        CorArchiveProperties properties;
        properties.gameName = game.name;
        properties.modType = eMOD_TYPE_GOLDSRC_MOD;
        EXPECT_EQ(game.Has(kKeepsGoldSrcMods), ModTypeOf(properties) == eMOD_TYPE_GOLDSRC_MOD);
        properties.modType = eMOD_TYPE_BUNDLE;
        EXPECT_EQ(game.Has(kBundlesInstallAsMods), InstallAsTypeOf(properties) == eMOD_TYPE_MOD);

        EXPECT_EQ(IsGoldSrc(game), IsGoldSrcGame(game.name));
        const ScratchFolder mod(std::string("mod of ") + game.name);
        WriteLiblistFile("m.bsp", game.name, mod.Path().c_str());
        if (IsGoldSrc(game)) {
            const std::string liblist = ReadFileBytes(mod / "liblist.gam");
            EXPECT_NE(std::string::npos, liblist.find(std::string("gamedll \"") + game.liblist.gameDll + "\""));
            EXPECT_NE(std::string::npos, liblist.find(std::string("hlversion \"") + game.liblist.hlVersion + "\""));
        } else {
            EXPECT_FALSE(PathExists(mod / "liblist.gam"));
            const std::string gameInfo = TakeText(BuildGameInfoText("m.bsp", game.name));
            EXPECT_NE(std::string::npos, gameInfo.find("SteamAppId " + std::to_string(game.appId) + "\n"));
            EXPECT_NE(std::string::npos,
                      gameInfo.find(std::string("hasportals ") + (game.Has(kHasPortals) ? "1" : "0") + "\n"));
        }

        const bool byFolderName = dynamic_cast<SimpleModLauncher*>(GetLauncherForAppID(game.appId)) != nullptr;
        EXPECT_EQ(game.Has(kLaunchesModByFolderName), byFolderName);

        for (const char* content : game.mountedContent)
            EXPECT_TRUE(PlanRemoval({gameRoot + "\\" + content}, false, surroundings).folders.empty()) << content;
        EXPECT_TRUE(PlanRemoval({gameRoot + "\\" + game.contentFolder}, false, surroundings).folders.empty());
    }
}

} // namespace
