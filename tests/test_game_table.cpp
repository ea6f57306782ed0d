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

// Takes the engine from the row itself, which makes it an independent measure for the library's
// IsGoldSrcGame, checked against it further down.
bool IsGoldSrc(const SteamGame& game)
{
    return game.engine == eENGINE_GOLDSRC;
}

TEST(GameTable, RowsAgreeWithThemselves)
{
    std::set<std::string> names;
    std::set<int> appIds;
    // Counter-Strike and Counter-Strike: Source both have a cstrike, each
    // in its own install folder.
    std::set<std::string> contentFolders;
    for (const SteamGame& game : KnownSteamGames()) {
        SCOPED_TRACE(game.name);
        // insert reports false in second when the value was there already, so each of these lines
        // fails on the first duplicate and the trace names the row.
        EXPECT_TRUE(names.insert(game.name).second);
        EXPECT_TRUE(appIds.insert(game.appId).second);
        // The key joins both folders: Half-Life\cstrike and Counter-Strike Source\cstrike are
        // different entries, while two rows for the same folder on disk would collide.
        EXPECT_TRUE(contentFolders.insert(std::string(game.installFolder) + "\\" + game.contentFolder).second);
        EXPECT_NE(std::string(), game.installFolder);
        // A generated liblist.gam is for the single-player GoldSrc games, whose
        // bundles become game folders; a GoldSrc mod mounts nothing; a Source
        // mod searches its game's own content first.
        const bool modFolderKind = game.placement == ContentPlacement::kModFolder;
        // Both sides must agree. A GoldSrc game whose content becomes mod folders needs the DLL
        // and the version, and any other row must not have both.
        EXPECT_EQ(IsGoldSrc(game) && modFolderKind, game.liblist.gameDll != nullptr && game.liblist.hlVersion != nullptr);
        // This also demands at least one entry of every Source row, which the call to front()
        // below relies on.
        EXPECT_EQ(IsGoldSrc(game), game.mountedContent.empty());
        // Each engine reads user content the ways of its own kinds.
        if (IsGoldSrc(game)) {
            EXPECT_TRUE(modFolderKind || game.placement == ContentPlacement::kSharedAddonFolder);
        } else {
            EXPECT_NE(ContentPlacement::kSharedAddonFolder, game.placement);
        }
        if (!IsGoldSrc(game)) {
            EXPECT_STREQ(game.contentFolder, game.mountedContent.front());
        }
        // Traits are bit flags, and some make sense for one engine only. Masking a row with the
        // other engine's flags must leave zero, so a GoldSrc row with kHasPortals fails here.
        const unsigned goldSrcTraits = kKeepsGoldSrcMods | kNeedsPakFile | kLaunchesModByFolderName;
        const unsigned sourceTraits = kHasPortals | kBundlesInstallAsMods;
        EXPECT_EQ(0u, game.traits & (IsGoldSrc(game) ? sourceTraits : goldSrcTraits));
    }
}

// Every prefix names its own game, also where a longer one of another game
// begins with it, and a guess from anywhere in a path finds it too.
TEST(GameTable, PrefixesNameTheirGame)
{
    // One set spans all games, so no two prefixes may share a place in the matching order, even
    // when they belong to different games.
    std::set<int> matchOrders;
    for (const SteamGame& game : KnownSteamGames()) {
        for (const GamePrefix& prefix : game.prefixes) {
            SCOPED_TRACE(prefix.text);
            EXPECT_TRUE(matchOrders.insert(prefix.matchOrder).second);
            // The prefix stands at the very start of the name here, as in css-citadel.zip, where
            // every prefix must be recognised.
            EXPECT_EQ(game.name, GameNameFromPrefix((std::string(prefix.text) + "citadel.zip").c_str()));
            std::string guessed;
            ModTypeFromMarkerPath(("C:\\downloads\\my-" + std::string(prefix.text) + "citadel.zip").c_str(), guessed);
            // In my-css-citadel.zip the prefix comes later in the name. A prefix marked
            // fileNameOnly must then give no guess at all, and the others must still name their
            // game.
            EXPECT_EQ(prefix.fileNameOnly ? "" : game.name, guessed);
        }
    }
}

// These rules are tested with a Steam tree of their own. mSteam is built from the folder's path,
// so the folder has to be declared first.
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
    // The counter-check for the end of the loop: an ordinary mod folder in this root is planned
    // for removal, so an empty plan there means that a game's folder was held back, not that
    // nothing is ever planned.
    ASSERT_EQ(std::vector<std::string>{gameRoot + "\\mymod"},
              PlanRemoval({gameRoot + "\\mymod"}, false, surroundings).folders);

    for (const SteamGame& game : KnownSteamGames()) {
        SCOPED_TRACE(game.name);
        EXPECT_EQ(game.appId, CorStorePrefs::GetAppIDForGame(game.name));
        EXPECT_EQ(game.Has(kNeedsPakFile), CorStorePrefs::RequiresPAKFileBuild(game.name) != 0);

        CorArchiveProperties properties;
        properties.gameName = game.name;
        // The type is set twice on the same properties. A GoldSrc mod keeps its type only in games
        // with kKeepsGoldSrcMods, and a bundle is installed as a mod only in games with
        // kBundlesInstallAsMods.
        properties.modType = eMOD_TYPE_GOLDSRC_MOD;
        EXPECT_EQ(game.Has(kKeepsGoldSrcMods), ModTypeOf(properties) == eMOD_TYPE_GOLDSRC_MOD);
        properties.modType = eMOD_TYPE_BUNDLE;
        EXPECT_EQ(game.Has(kBundlesInstallAsMods), InstallAsTypeOf(properties) == eMOD_TYPE_MOD);

        EXPECT_EQ(IsGoldSrc(game), IsGoldSrcGame(game.name));
        // Each game gets a folder of its own, so a liblist.gam found there can't be left from an
        // earlier row.
        const ScratchFolder mod(std::string("mod of ") + game.name);
        WriteLiblistFile("m.bsp", game.name, mod.Path().c_str());
        // There are three outcomes: a GoldSrc row without a DLL gets no file, one with a DLL gets
        // a file with its own values, and a Source row gets no liblist.gam but a gameinfo text.
        if (IsGoldSrc(game) && !game.liblist.gameDll) {
            EXPECT_FALSE(PathExists(mod / "liblist.gam"));
        } else if (IsGoldSrc(game)) {
            const std::string liblist = ReadFileBytes(mod / "liblist.gam");
            EXPECT_NE(std::string::npos, liblist.find(std::string("gamedll \"") + game.liblist.gameDll + "\""));
            EXPECT_NE(std::string::npos, liblist.find(std::string("hlversion \"") + game.liblist.hlVersion + "\""));
        } else {
            EXPECT_FALSE(PathExists(mod / "liblist.gam"));
            const std::string gameInfo = TakeText(BuildGameInfoText("m.bsp", game.name));
            // The line break at the end of the search text makes the whole number match; without
            // it, 300 would also be found in 3000.
            EXPECT_NE(std::string::npos, gameInfo.find("SteamAppId " + std::to_string(game.appId) + "\n"));
            EXPECT_NE(std::string::npos,
                      gameInfo.find(std::string("hasportals ") + (game.Has(kHasPortals) ? "1" : "0") + "\n"));
        }

        // The cast gives null for any other kind of launcher, so this tests which class the app id
        // leads to.
        const bool byFolderName = dynamic_cast<SimpleModLauncher*>(GetLauncherForAppID(game.appId)) != nullptr;
        EXPECT_EQ(game.Has(kLaunchesModByFolderName), byFolderName);

        // Neither the mounted folders nor the content folder of any game may be planned for
        // removal, even under a root that isn't that game's own. GoldSrc rows mount nothing, so
        // only the line after the loop covers them.
        for (const char* content : game.mountedContent)
            EXPECT_TRUE(PlanRemoval({gameRoot + "\\" + content}, false, surroundings).folders.empty()) << content;
        EXPECT_TRUE(PlanRemoval({gameRoot + "\\" + game.contentFolder}, false, surroundings).folders.empty());
    }
}

// The rows of the multiplayer games, as other parts of the library and its
// callers name them.
TEST(GameTable, KnowsTheMultiplayerGames)
{
    // The values are written out instead of being read from the table, so an accidental change to
    // a row shows up here.
    const struct {
        const char* name;
        int appId;
        eGAME_ENGINE engine;
        const char* content;
        const char* installFolder;
        const char* prefix;
        ContentPlacement placement;
    } rows[] = {
        {"css", 240, eENGINE_SOURCE, "cstrike", "Counter-Strike Source", "css-", ContentPlacement::kCustomFolder},
        {"dods", 300, eENGINE_SOURCE, "dod", "Day of Defeat Source", "dods-", ContentPlacement::kCustomFolder},
        {"hl2dm", 320, eENGINE_SOURCE, "hl2mp", "Half-Life 2 Deathmatch", "hl2dm-", ContentPlacement::kCustomFolder},
        {"tf2", 440, eENGINE_SOURCE, "tf", "Team Fortress 2", "tf2-", ContentPlacement::kCustomFolder},
        {"gmod", 4000, eENGINE_SOURCE, "garrysmod", "GarrysMod", "gmod-", ContentPlacement::kAddonsFolder},
        {"cs", 10, eENGINE_GOLDSRC, "cstrike", "Half-Life", "cs-", ContentPlacement::kSharedAddonFolder},
        {"tfc", 20, eENGINE_GOLDSRC, "tfc", "Half-Life", "tfc-", ContentPlacement::kSharedAddonFolder},
        {"dod", 30, eENGINE_GOLDSRC, "dod", "Half-Life", "dod-", ContentPlacement::kSharedAddonFolder},
        {"dmc", 40, eENGINE_GOLDSRC, "dmc", "Half-Life", "dmc-", ContentPlacement::kSharedAddonFolder},
        {"ricochet", 60, eENGINE_GOLDSRC, "ricochet", "Half-Life", "ric-", ContentPlacement::kSharedAddonFolder},
        {"czero", 80, eENGINE_GOLDSRC, "czero", "Half-Life", "cz-", ContentPlacement::kSharedAddonFolder},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const SteamGame* game = FindSteamGameByAppId(row.appId);
        // A missing row has to end the test at this point, because the pointer is followed below.
        ASSERT_NE(nullptr, game);
        // The pointers are compared, so looking up by name and by app id must lead to the very
        // same row and not just to equal ones.
        EXPECT_EQ(game, FindSteamGame(row.name));
        EXPECT_EQ(row.engine, game->engine);
        EXPECT_STREQ(row.content, game->contentFolder);
        EXPECT_STREQ(row.installFolder, game->installFolder);
        EXPECT_EQ(row.placement, game->placement);
        // The prefix isn't always the name with a dash: ric- must lead to ricochet and cz- to
        // czero.
        EXPECT_EQ(row.name, GameNameFromPrefix((std::string(row.prefix) + "dust.zip").c_str()));
        // A mod of its own (liblist.gam, gameinfo.txt) stays a mod.
        CorArchiveProperties properties;
        properties.gameName = row.name;
        // The type is chosen to suit the engine, since a GoldSrc mod and a Source mod have
        // different types, and ModTypeOf must return it unchanged.
        properties.modType = row.engine == eENGINE_GOLDSRC ? eMOD_TYPE_GOLDSRC_MOD : eMOD_TYPE_MOD;
        EXPECT_EQ(properties.modType, ModTypeOf(properties));
    }
    // The rows that were there keep where their content goes.
    for (const char* name : {"hl2", "hl2ep1", "hl2ep2", "lostcoast", "portal", "portal2", "swarm", "hl", "of", "bs"})
        EXPECT_EQ(ContentPlacement::kModFolder, FindSteamGame(name)->placement) << name;
}

} // namespace
