// The game told by an archive's content when its name tells none: the map
// readers on real-shaped and damaged maps, the evidence by table, and real
// archives made by real tools, inspected and installed on a Steam sandbox.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveFixtures.h"
#include "AsciiCase.h"
#include "ContentGame.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "GameEvidence.h"
#include "GameRootFolder.h"
#include "MapFile.h"
#include "ModDescription.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestText.h"
#include "TreeSnapshot.h"
#include "corworks.h"

namespace {

// Builds small maps byte by byte, GoldSrc or Source, and checks what the library concludes from
// them at three levels. The reader tests parse headers, entity lumps and mod descriptions
// directly. The table tests turn map bytes into ContentFacts, pass those to CandidateGames and
// compare app ids and evidence text, with no archive involved. The ContentGameTest cases pack the
// same maps into archives and go through GuessGameFromContent, InstallArchive and CorInspect,
// where the games installed in the Steam sandbox narrow the candidates. The enumerator picks both
// header layout and version: 30 for kGoldSrc, 20 for kSource, 21 for kSource21.
enum eENGINE_OF_MAP { kGoldSrc, kSource, kSource21 };

// Gives the four bytes lowest first, whatever the byte order of the host: 1036 is 0x40C and
// becomes 0C 04 00 00.
std::string LittleEndian(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// An entity lump as map compilers write it: the world first, one block per
// entity, a NUL at the end.
std::string EntityLump(const std::vector<std::string>& classNames, const std::string& title = "")
{
    // The world block carries a "message" line only when a title is given, so a lump without one
    // also exercises a map that has no title.
    std::string lump = "{\n\"classname\" \"worldspawn\"\n" + (title.empty() ? "" : "\"message\" \"" + title + "\"\n") +
                       "\"wad\" \"\\half-life\\valve\\halflife.wad\"\n}\n";
    // The classname comes last in its block, after another key, so a reader that only looks at the
    // first key of an entity finds no class.
    for (const std::string& className : classNames)
        lump += "{\n\"origin\" \"0 0 64\"\n\"classname\" \"" + className + "\"\n}\n";
    // Every lump thus ends in a closing brace, a newline and the NUL. CutLump and the reader tests
    // count on these bytes when they cut the end off.
    return lump + '\0';
}

// A map file: the engine's header with lump 0 (the entities) right after
// it, the other lumps empty.
std::string MapFileWithLump(eENGINE_OF_MAP engine, const std::string& lump)
{
    if (engine == kGoldSrc) {
        // The version number takes 4 bytes and the 15 directory entries 8 bytes each (offset,
        // length), so the lump starts at byte 124.
        const uint32_t offset = 4 + 15 * 8;
        // The zeros must be built with a count: a literal of NULs would end at the first one. They
        // fill the 14 unused entries, 112 bytes, so that 4 + 8 + 112 gives the 124 promised in the
        // offset.
        return LittleEndian(30) + LittleEndian(offset) + LittleEndian(static_cast<uint32_t>(lump.size())) +
               std::string(14 * 8, '\0') + lump;
    }
    // Signature, version, 64 entries of 16 bytes and the map revision: 4 + 4 + 1024 + 4 = 1036.
    const uint32_t offset = 4 + 4 + 64 * 16 + 4;
    // An entry here is 16 bytes, so after offset and length the 8 remaining bytes of entry 0 are
    // zeroed along with the other 63 entries. The final 1 is the map revision, which stands
    // between the directory and the lump.
    return "VBSP" + LittleEndian(engine == kSource21 ? 21 : 20) + LittleEndian(offset) +
           LittleEndian(static_cast<uint32_t>(lump.size())) + std::string(8 + 63 * 16, '\0') + LittleEndian(1) + lump;
}

// The undamaged map most tests use: the header's length matches the lump exactly and the lump ends
// at the last byte of the file. Cutting even one byte therefore makes the lump reach past the end.
std::string MapFile(eENGINE_OF_MAP engine, const std::vector<std::string>& classNames)
{
    return MapFileWithLump(engine, EntityLump(classNames));
}

// The facts ContentGame reads from a map's bytes, read the same way.
MapFacts FactsOfMap(const std::string& path, const std::string& bytes)
{
    // The entities keep their default value unless the lump fits, so a damaged map still brings
    // its path and whatever its header told.
    MapFacts map;
    map.path = path;
    map.headerRead = true;
    // Taking the substring of a view clamps to what is there, so a file shorter than
    // kMapHeaderBytes reaches the reader as a short header and does not throw.
    map.header = ReadMapHeader(std::string_view(bytes).substr(0, kMapHeaderBytes));
    // The check has to come first: substr throws when the offset lies beyond the end, and would
    // quietly shorten a lump whose length is too large.
    if (EntityLumpFits(map.header, bytes.size()))
        map.entities = ReadEntityLump(std::string_view(bytes).substr(map.header.entityOffset, map.header.entityLength));
    return map;
}

// Makes the comparison independent of the order CandidateGames returns. Duplicates stay in, so a
// game listed twice fails a table case.
std::vector<int> SortedIds(const std::vector<GameCandidate>& candidates)
{
    std::vector<int> ids;
    for (const GameCandidate& candidate : candidates)
        ids.push_back(candidate.appId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// ---- The readers ----

TEST(MapReaders, ReadTheHeaderOfEachEngine)
{
    const MapHeader goldSrc = ReadMapHeader(MapFile(kGoldSrc, {"info_player_start"}));
    EXPECT_EQ(eMAP_GOLDSRC, goldSrc.format);
    EXPECT_EQ(30, goldSrc.version);
    // The offset is what MapFileWithLump computed: 4 + 15 * 8.
    EXPECT_EQ(124u, goldSrc.entityOffset);
    const MapHeader source = ReadMapHeader(MapFile(kSource21, {"info_player_start"}));
    EXPECT_EQ(eMAP_SOURCE, source.format);
    EXPECT_EQ(21, source.version);
    // Here it is 4 + 4 + 64 * 16 + 4, the end of the Source header.
    EXPECT_EQ(1036u, source.entityOffset);
    // Quake's BSP 29, a VBSP of no Source version, a cut header, nothing.
    std::string quake = MapFile(kGoldSrc, {"info_player_start"});
    // The lowest byte of the version comes first in the file, so changing byte 0 alone turns 30
    // into 29.
    quake[0] = 29;
    std::string future = MapFile(kSource, {"info_player_start"});
    // Byte 4 is the low byte of the version, right behind the four letters of VBSP; the signature
    // itself stays valid.
    future[4] = 99;
    // The cut at 1000 bytes falls inside the 1036 byte header. For each of these inputs the lump
    // must also be reported as not fitting, since callers use that answer to decide whether to
    // read on.
    for (const std::string& bytes : {quake, future, MapFile(kSource, {"x"}).substr(0, 1000), std::string()}) {
        EXPECT_EQ(eMAP_UNKNOWN, ReadMapHeader(bytes).format);
        EXPECT_FALSE(EntityLumpFits(ReadMapHeader(bytes), bytes.size()));
    }
    // A lump that reaches past the end of the file, also by overflowing.
    const std::string map = MapFile(kGoldSrc, {"info_player_start"});
    // The boundary on both sides: the lump ends exactly at the file size, which is allowed, and
    // one byte less is not.
    EXPECT_TRUE(EntityLumpFits(ReadMapHeader(map), map.size()));
    EXPECT_FALSE(EntityLumpFits(ReadMapHeader(map), map.size() - 1));
    // Offset 0xFFFFFFF0 plus length 0x20 is 0x100000010. In 32 bits that wraps to 0x10 and would
    // seem to fit into the file, so the sum has to be formed in a wider type.
    MapHeader huge = ReadMapHeader(map);
    huge.entityOffset = 0xFFFFFFF0u;
    huge.entityLength = 0x20;
    EXPECT_FALSE(EntityLumpFits(huge, 0xFFFFFFFFull));
}

TEST(MapReaders, ReadTheClassesAndTitleOfTheEntityLump)
{
    // The first and third class differ only in case. They must come out as one lower-case name at
    // the place of the first, giving four names for the world and four entities.
    const MapEntities read =
        ReadEntityLump(EntityLump({"Info_Player_Start", "light", "info_player_start", "weapon_crowbar"}, "Crossfire"));
    EXPECT_TRUE(read.complete);
    EXPECT_EQ((std::vector<std::string>{"worldspawn", "info_player_start", "light", "weapon_crowbar"}),
              read.classNames);
    EXPECT_EQ("Crossfire", read.title);

    // Cut inside an entity: what came before stays.
    const std::string lump = EntityLump({"info_player_start", "monster_otis"});
    // Dropping four bytes removes the NUL, the last newline, the closing brace and the newline
    // before it. The class name monster_otis is still there in full, but its entity is never
    // closed, so it must not be listed.
    const MapEntities cut = ReadEntityLump(lump.substr(0, lump.size() - 4));
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ((std::vector<std::string>{"worldspawn", "info_player_start"}), cut.classNames);
    // A quote left open, a key without a value, something else than an entity.
    for (const char* broken : {"{ \"classname\" \"light", "{ \"classname\" }", "classname light", "{{}}"})
        EXPECT_FALSE(ReadEntityLump(broken).complete) << broken;

    // A hostile lump cannot grow the result without bound.
    std::string many;
    // All 5000 names differ, so merging duplicates cannot keep the list short and only the cap
    // can. The number has to stay above kMaxEntityClasses if that constant is raised.
    for (int i = 0; i < 5000; ++i)
        many += "{\"classname\" \"c" + std::to_string(i) + "\"}";
    const MapEntities capped = ReadEntityLump(many);
    // Reaching the cap is not damage: the lump is still read to its end and counts as complete,
    // only further names are dropped.
    EXPECT_TRUE(capped.complete);
    EXPECT_EQ(kMaxEntityClasses, capped.classNames.size());
}

TEST(ModDescriptionReaders, ReadTheAppIdAndTheGameDll)
{
    // The id inside the comment must be skipped, and the key is found in lower case and with its
    // value quoted. The next check has the same key in mixed case and with no quotes at all.
    EXPECT_EQ(243730, SteamAppIdOfGameInfo("\"GameInfo\"\n{\n game \"Own Life\"\n FileSystem\n {\n  "
                                           "// SteamAppId 218\n  steamappid \"243730\"\n  SearchPaths { }\n }\n}\n"));
    EXPECT_EQ(440, SteamAppIdOfGameInfo("GameInfo { FileSystem { SteamAppId 440 } }"));
    // Zero means that no id was found. It also answers a value that does not start with a digit,
    // one too large for a 32-bit int, and a quote that is never closed.
    for (const char* none : {"", "GameInfo { }", "SteamAppId", "SteamAppId x440", "SteamAppId 999999999999",
                             "SteamAppId \"44"})
        EXPECT_EQ(0, SteamAppIdOfGameInfo(none)) << none;

    // The linux line comes first on purpose: a match on the beginning of the key alone would
    // return dlls/tfc.so.
    EXPECT_EQ("dlls\\tfc.dll", GameDllOfLiblist("game \"Team Fortress\"\r\ngamedll_linux \"dlls/tfc.so\"\r\n"
                                                "gamedll \"dlls\\tfc.dll\"\r\n"));
    EXPECT_EQ("dlls\\hl.dll", GameDllOfLiblist("// gamedll \"x.dll\"\ngamedll dlls\\hl.dll\n"));
    // The third text has its value on the next line. Key and value must share a line here, so the
    // result is empty, as it is for an open quote.
    for (const char* none : {"", "gamedll_linux \"dlls/cs.so\"", "gamedll\n\"dlls\\mp.dll\"", "gamedll \"open"})
        EXPECT_EQ("", GameDllOfLiblist(none)) << none;
}

// ---- The evidence, by table ----

struct MapSpec {
    std::string path;
    std::string bytes;
};

// One row of the tables: the input is maps and modFiles, the expectation is candidates and
// evidence.
struct EvidenceCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within its table.
    const char* name;
    std::vector<MapSpec> maps;
    std::vector<ModFileFacts> modFiles;
    // An empty list expects that no game is named at all.
    std::vector<int> candidates; // sorted
    // Looked up as a substring, so a row can give just the part that matters to it. An empty text
    // would match any description and check nothing.
    const char* evidence;        // in the description of the candidates
};

// The header gives the length of the shortened lump, so the lump fits into the file and is read,
// but its last entity lacks the closing brace and is dropped.
std::string CutLump(eENGINE_OF_MAP engine, const std::vector<std::string>& classNames)
{
    const std::string lump = EntityLump(classNames);
    return MapFileWithLump(engine, lump.substr(0, lump.size() - 4));
}

// The opposite damage: the header keeps the full length while the file loses 10 bytes.
// EntityLumpFits then refuses and no entity is read, not even those that are intact.
std::string LumpPastTheEnd(eENGINE_OF_MAP engine, const std::vector<std::string>& classNames)
{
    const std::string map = MapFile(engine, classNames);
    return map.substr(0, map.size() - 10);
}

// What remains when only the engine is known. Keep it in ascending order, because it is compared
// with the result of SortedIds.
const std::vector<int> kEveryGoldSrcGame = {10, 20, 30, 40, 50, 60, 70, 80, 130};

// Shared by the three instantiations below, whose prefixes (Maps, DamagedMaps,
// ModFilesAndDisagreement) keep their test names apart.
class GameEvidenceTable : public testing::TestWithParam<EvidenceCase> {};

TEST_P(GameEvidenceTable, NamesTheCandidatesWithTheirEvidence)
{
    const EvidenceCase& c = GetParam();
    ContentFacts facts;
    for (const MapSpec& map : c.maps)
        facts.maps.push_back(FactsOfMap(map.path, map.bytes));
    facts.modFiles = c.modFiles;
    const std::vector<GameCandidate> candidates = CandidateGames(facts);
    // The description is printed on failure because the ids alone do not show which map or mod
    // file brought in a wrong game.
    EXPECT_EQ(c.candidates, SortedIds(candidates)) << DescribeCandidates(candidates);
    EXPECT_NE(std::string::npos, DescribeCandidates(candidates).find(c.evidence)) << DescribeCandidates(candidates);
    for (const GameCandidate& candidate : candidates)
        EXPECT_FALSE(candidate.evidence.empty());
}

// Undamaged maps without mod files. Several rows come in pairs that differ in one fact:
// prop_portal gives 400 in a version 20 map and 620 in version 21, and a GoldSrc map with only
// info_player_deathmatch stays at {40, 70} until weapon_crossbow leaves 70 or weapon_nailgun
// leaves 40.
INSTANTIATE_TEST_SUITE_P(
    Maps, GameEvidenceTable,
    testing::Values(
        EvidenceCase{"css_spawns",
                     {{"maps\\dust_remade.bsp",
                       MapFile(kSource, {"info_player_terrorist", "info_player_counterterrorist"})}},
                     {}, {240}, "maps\\dust_remade.bsp: Source map (VBSP 20), holds info_player_terrorist"},
        EvidenceCase{"css_prefix", {{"maps\\de_nuke2.bsp", MapFile(kSource, {"info_player_start"})}}, {}, {240},
                     "maps\\de_nuke2.bsp: Source map (VBSP 20), name begins with de_"},
        EvidenceCase{"tf2",
                     {{"maps\\well_remix.bsp", MapFile(kSource, {"info_player_teamspawn", "team_control_point"})}},
                     {}, {440}, "Source map (VBSP 20)"},
        EvidenceCase{"tf2_prefix", {{"maps\\koth_lakeside_r2.bsp", MapFile(kSource, {"light"})}}, {}, {440},
                     "name begins with koth_"},
        EvidenceCase{"dods", {{"maps\\avalanche2.bsp", MapFile(kSource, {"info_player_axis", "info_player_allies"})}},
                     {}, {300}, "holds info_player_axis"},
        EvidenceCase{"hl2dm",
                     {{"maps\\lockdown2.bsp",
                       MapFile(kSource, {"info_player_combine", "info_player_rebel", "info_player_deathmatch"})}},
                     {}, {320}, "holds info_player_combine"},
        EvidenceCase{"hl2dm_prefix", {{"maps\\dm_lockdown_v2.bsp", MapFile(kSource, {"info_player_deathmatch"})}}, {},
                     {320}, "name begins with dm_"},
        EvidenceCase{"gmod", {{"maps\\gm_flatgrass2.bsp", MapFile(kSource, {"info_player_start"})}}, {}, {4000},
                     "name begins with gm_"},
        EvidenceCase{"hl2_single_player",
                     {{"maps\\ol_01.bsp", MapFile(kSource, {"info_player_start", "npc_combine_s"})}},
                     {}, {220}, "info_player_start alone (a single-player map)"},
        EvidenceCase{"ep2", {{"maps\\ep2_outland_x.bsp", MapFile(kSource, {"info_player_start", "npc_hunter"})}}, {},
                     {420}, "holds npc_hunter"},
        EvidenceCase{"portal", {{"maps\\testchmb_x.bsp", MapFile(kSource, {"info_player_start", "prop_portal"})}}, {},
                     {400}, "holds prop_portal"},
        EvidenceCase{"portal2",
                     {{"maps\\sp_x.bsp",
                       MapFile(kSource21, {"info_player_start", "prop_portal", "prop_weighted_cube"})}},
                     {}, {620}, "Source map (VBSP 21)"},
        EvidenceCase{"cs16_objectives",
                     {{"maps\\de_aztec2.bsp",
                       MapFile(kGoldSrc, {"info_player_start", "info_player_deathmatch", "func_bomb_target"})}},
                     {}, {10, 80}, "GoldSrc map (BSP 30)"},
        EvidenceCase{"tfc", {{"maps\\2fort2.bsp", MapFile(kGoldSrc, {"info_player_teamspawn", "info_tfgoal"})}}, {},
                     {20}, "holds info_tfgoal"},
        EvidenceCase{"dod", {{"maps\\dod_anzio2.bsp", MapFile(kGoldSrc, {"info_player_axis", "info_player_allies"})}},
                     {}, {30}, "name begins with dod_"},
        EvidenceCase{"hl_single_player",
                     {{"maps\\ol1.bsp", MapFile(kGoldSrc, {"info_player_start", "monster_zombie"})}},
                     {}, {70}, "info_player_start alone"},
        EvidenceCase{"hl_deathmatch", {{"maps\\crossfire2.bsp", MapFile(kGoldSrc, {"info_player_deathmatch"})}}, {},
                     {40, 70}, "holds info_player_deathmatch"},
        EvidenceCase{"hl_deathmatch_weapons",
                     {{"maps\\crossfire2.bsp", MapFile(kGoldSrc, {"info_player_deathmatch", "weapon_crossbow"})}},
                     {}, {70}, "holds weapon_crossbow"},
        EvidenceCase{"dmc", {{"maps\\dmc_x.bsp", MapFile(kGoldSrc, {"info_player_deathmatch", "weapon_nailgun"})}},
                     {}, {40}, "holds weapon_nailgun"},
        EvidenceCase{"opposing_force", {{"maps\\of_x.bsp", MapFile(kGoldSrc, {"info_player_start", "monster_otis"})}},
                     {}, {50}, "holds monster_otis"}),
    [](const testing::TestParamInfo<EvidenceCase>& param) { return std::string(param.param.name); });

// Damage takes away evidence step by step. Without a readable header the engine is unknown, so de_
// stands for games of both engines, {10, 80, 240}; the intact GoldSrc map de_aztec2 above gives
// only {10, 80}. In the row with the cut lump monster_otis is lost, which is why 70 is expected
// and not 50.
INSTANTIATE_TEST_SUITE_P(
    DamagedMaps, GameEvidenceTable,
    testing::Values(
        // Only the name is left to count.
        EvidenceCase{"cut_header", {{"maps\\de_cut.bsp", MapFile(kSource, {"info_player_terrorist"}).substr(0, 500)}},
                     {}, {10, 80, 240}, "name begins with de_"},
        // The header still tells the engine.
        EvidenceCase{"lump_past_the_end", {{"maps\\x.bsp", LumpPastTheEnd(kGoldSrc, {"info_player_start"})}}, {},
                     kEveryGoldSrcGame, "maps\\x.bsp: GoldSrc map (BSP 30)"},
        // The entities before the cut count.
        EvidenceCase{"lump_without_its_end",
                     {{"maps\\x.bsp", CutLump(kGoldSrc, {"info_player_start", "monster_otis"})}}, {}, {70},
                     "info_player_start alone"},
        EvidenceCase{"no_map_at_all", {{"maps\\x.bsp", "this is no map"}}, {}, {}, "none"}),
    [](const testing::TestParamInfo<EvidenceCase>& param) { return std::string(param.param.name); });

// Shows how evidence combines. Within one map the entities outweigh the name: de_party with
// info_player_teamspawn gives 440 alone. Between different maps, or a map and a mod file, nothing
// is outweighed and the candidates add up, as in {240, 440}.
INSTANTIATE_TEST_SUITE_P(
    ModFilesAndDisagreement, GameEvidenceTable,
    testing::Values(
        EvidenceCase{"gameinfo_app_id", {{"mod\\maps\\x.bsp", MapFile(kSource, {"info_player_teamspawn"})}},
                     {{"mod\\gameinfo.txt", 440, ""}}, {440}, "mod\\gameinfo.txt: SteamAppId 440"},
        EvidenceCase{"gameinfo_sdk_base", {}, {{"ownlife\\gameinfo.txt", 243730, ""}}, {220}, "Source SDK Base"},
        EvidenceCase{"liblist_game_dll", {}, {{"tfcx\\liblist.gam", 0, "dlls\\tfc.dll"}}, {20},
                     "gamedll dlls\\tfc.dll"},
        EvidenceCase{"liblist_own_dll",
                     {{"mymod\\maps\\c1a0.bsp", MapFile(kGoldSrc, {"info_player_start"})}},
                     {{"mymod\\liblist.gam", 0, "dlls\\mymod.dll"}}, {70}, "a Half-Life mod's own"},
        // Maps for two games: both are candidates, each with its own map.
        EvidenceCase{"maps_disagree",
                     {{"maps\\de_one.bsp", MapFile(kSource, {"info_player_terrorist"})},
                      {"maps\\cp_two.bsp", MapFile(kSource, {"info_player_teamspawn"})}},
                     {}, {240, 440},
                     "maps\\cp_two.bsp: Source map (VBSP 20), name begins with cp_, holds info_player_teamspawn"},
        // A name borrowed from another game: the entities weigh more.
        EvidenceCase{"name_and_entities_disagree",
                     {{"maps\\de_party.bsp", MapFile(kSource, {"info_player_teamspawn"})}},
                     {}, {440}, "holds info_player_teamspawn"},
        EvidenceCase{"gameinfo_and_map_disagree", {{"maps\\x.bsp", MapFile(kSource, {"info_player_terrorist"})}},
                     {{"mod\\gameinfo.txt", 440, ""}}, {240, 440}, "SteamAppId 440"},
        // A Source name on a GoldSrc map names no Source game.
        EvidenceCase{"engine_rules_out_the_prefix", {{"maps\\cp_x.bsp", MapFile(kGoldSrc, {"info_player_teamspawn"})}},
                     {}, {20}, "holds info_player_teamspawn"}),
    [](const testing::TestParamInfo<EvidenceCase>& param) { return std::string(param.param.name); });

// The installed games come in as a predicate, so the narrowing is tested here without a Steam
// folder.
TEST(GameEvidence, IsNarrowedToTheInstalledGames)
{
    ContentFacts facts;
    facts.maps.push_back(FactsOfMap("maps\\crossfire2.bsp", MapFile(kGoldSrc, {"info_player_deathmatch"})));
    const std::vector<GameCandidate> candidates = CandidateGames(facts);
    // The map alone leaves 40 and 70 open, as in the row hl_deathmatch. With 70 as the only
    // installed game the choice becomes unique.
    const std::vector<GameCandidate> installed =
        InstalledCandidates(candidates, [](int appId) { return appId == 70; });
    ASSERT_EQ(1u, installed.size());
    EXPECT_EQ(70, installed[0].appId);
    EXPECT_EQ("hl", CandidateName(70));
    // An id without a known name still gets a printable one, so messages never have an empty
    // place.
    EXPECT_EQ("app 123456", CandidateName(123456));
    EXPECT_EQ("none", DescribeCandidates({}));
}

// ---- Real archives on a Steam sandbox ----

class ContentGameTest : public testing::Test {
protected:
    // Cleared before as well as after, so that installations left by a run that was broken off
    // cannot change the result of the next one.
    void SetUp() override { RemoveTree(UserFolder()); }
    void TearDown() override { RemoveTree(UserFolder()); }

    static std::string UserFolder() { return TakeText(CorOSServices::GetInstallDataFolder("gordon")); }

    std::string MakeArchive(const std::string& name, const std::string& tool, const std::vector<FixtureItem>& items)
    {
        const std::string path = downloads_ / name;
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // function that returns a string. A failed tool therefore shows up here first and then
        // again in the checks that use the path.
        EXPECT_EQ(0, MakeFixtureArchive(path, tool, items));
        return path;
    }

    // What the library keeps in TEMP\dir_ besides the listing's own files.
    static std::vector<std::string> ScratchFolders()
    {
        std::vector<std::string> found;
        WIN32_FIND_DATAA item;
        const std::string pattern = std::string(CorOSServices::GetTempFolder()) + "\\dir_\\*";
        HANDLE search = FindFirstFileA(pattern.c_str(), &item);
        // No folder yet counts as an empty one, so the comparison before and after also works when
        // nothing was ever extracted.
        if (search == INVALID_HANDLE_VALUE)
            return found;
        do {
            // Windows lists the folder itself and its parent as entries; they are no scratch
            // folders.
            if (std::string(item.cFileName) != "." && std::string(item.cFileName) != "..")
                found.push_back(item.cFileName);
        } while (FindNextFileA(search, &item));
        FindClose(search);
        return found;
    }

    // Asks the library what it recorded for the installed archive, so the tests check the stored
    // game and not just the guess made on the way.
    static std::string GameOfInstallation(const std::string& installedName)
    {
        char* game = nullptr;
        GetArchiveTypeFromInstalledName(installedName.c_str(), &game, nullptr, "gordon");
        return TakeText(game);
    }

    // The order of these members matters: steam_ is built from the path of steamFolder_, and since
    // members are destroyed in reverse, the sandbox goes before the folder it lives in.
    ScratchFolder steamFolder_{"steam"};
    SteamSandbox steam_{steamFolder_.Path()};
    ScratchFolder downloads_{"downloads"};
};

FixtureItem MapItem(const std::string& path, eENGINE_OF_MAP engine, const std::vector<std::string>& classNames)
{
    return FixtureFile(path, MapFile(engine, classNames));
}

// Runs the guess on packed maps without installing them. Each case expects either a game or a
// refusal, never both and never neither.
TEST_F(ContentGameTest, RealArchivesAreToldTheirGameByTheirMaps)
{
    struct RealCase {
        const char* fileName;
        const char* tool;
        std::vector<FixtureItem> items;
        const char* game; // "" for a refusal
    };
    const RealCase cases[] = {
        // Half-Life's deathmatch: its weapons tell it from Deathmatch Classic.
        {"CrossfireMapPack.7z", "7zr",
         {MapItem("maps\\crossfire2.bsp", kGoldSrc, {"info_player_deathmatch", "weapon_gauss"}),
          MapItem("maps\\crossfire3.bsp", kGoldSrc, {"info_player_deathmatch", "weapon_crossbow"}),
          FixtureFile("crossfire.wad", "wad"), FixtureFile("readme.txt", "by someone")},
         "hl"},
        {"Own-Life.zip", "infozip-files-only",
         {MapItem("Own-Life\\maps\\ol_01.bsp", kSource, {"info_player_start", "npc_combine_s"}),
          FixtureFile("Own-Life\\materials\\ol\\wall.vmt", "vmt")},
         "hl2"},
        {"Chambers.zip", "infozip",
         {MapItem("maps\\chamber_x.bsp", kSource21, {"info_player_start", "prop_weighted_cube"})}, "portal2"},
        // Opposing Force and Blue Shift are both installed.
        {"CoopPack.7z", "7zr",
         {MapItem("maps\\op_one.bsp", kGoldSrc, {"info_player_start", "monster_otis"}),
          MapItem("maps\\bs_two.bsp", kGoldSrc, {"info_player_start", "monster_rosenberg"})},
         ""},
        // Names that 7zr would take for a switch or a list file.
        {"OddNames.zip", "infozip",
         {MapItem("-ai.bsp", kGoldSrc, {"info_player_start"}), MapItem("@maps.bsp", kGoldSrc, {"info_player_start"})},
         "hl"},
        // Episode Two is not installed.
        {"hunters.zip", "infozip", {MapItem("maps\\hunters.bsp", kSource, {"npc_hunter"})}, ""},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.fileName);
        const Cor7zArchive archive(MakeArchive(c.fileName, c.tool, c.items).c_str());
        // A precondition of the case: if the file name already told a game, the content would not
        // be looked at and the checks below would prove nothing.
        ASSERT_EQ("", archive.GetGameName());
        // Other folders may already lie there, so the test compares the listings before and after
        // and does not expect an empty folder.
        const std::vector<std::string> scratchBefore = ScratchFolders();
        const ContentGameGuess guess = GuessGameFromContent(archive);
        EXPECT_EQ(scratchBefore, ScratchFolders()) << "the maps' scratch folder is removed";
        EXPECT_TRUE(guess.lookedAtContent);
        EXPECT_EQ(c.game, guess.Game()) << DescribeCandidates(guess.candidates);
        // Ties the two results together: the refusal text is filled exactly when no game is
        // expected.
        EXPECT_EQ(*c.game == '\0', !guess.Refusal().empty()) << guess.Refusal();
        // Every map was extracted and read.
        const std::string evidence = DescribeCandidates(guess.candidates);
        // Looks for each map's path followed by a colon, the form in which evidence begins. Paths
        // appear there in lower case, so Own-Life\maps\ol_01.bsp is searched as
        // own-life\maps\ol_01.bsp. This holds for refused archives too: the candidates still
        // include games that are not installed.
        for (const FixtureItem& item : c.items) {
            if (EndsWithIgnoringCase(item.path, ".bsp")) {
                EXPECT_NE(std::string::npos, evidence.find(AsciiLowerCased(item.path) + ": ")) << item.path;
            }
        }
    }
}

// The map inside points at another game than the prefix does, so the expected hl2 can only come
// from the name.
TEST_F(ContentGameTest, APrefixOrAMarkerWinsAndNothingIsRead)
{
    const std::string archive =
        MakeArchive("hl2-dust.zip", "infozip", {MapItem("maps\\de_dust.bsp", kSource, {"info_player_terrorist"})});
    const Cor7zArchive prefixed(archive.c_str());
    const ContentGameGuess guess = GuessGameFromContent(prefixed);
    EXPECT_FALSE(guess.lookedAtContent);
    EXPECT_EQ("hl2", prefixed.GetGameName());
    // The third argument replaces the file name as the source of the prefix: the same file,
    // hl2-dust.zip on disk, now counts as hl1-dust.zip and gives hl.
    const Cor7zArchive named(archive.c_str(), nullptr, "hl1-dust.zip");
    EXPECT_FALSE(GuessGameFromContent(named).lookedAtContent);
    EXPECT_EQ("hl", named.GetGameName());
}

// Follows a guess through to the disk: install, the recorded game, the place of the files, and
// uninstall.
TEST_F(ContentGameTest, UnprefixedMapPacksInstallIntoTheGameTheirMapsAreFor)
{
    // The map lies at the top of the archive, without a maps folder. The checks below expect it
    // under maps, while the wad stays at the top of the installation.
    const std::string goldSrc = MakeArchive(
        "CrossfireMapPack.7z", "7zr",
        {MapItem("crossfire2.bsp", kGoldSrc, {"info_player_deathmatch", "weapon_egon"}),
         FixtureFile("crossfire.wad", "wad")});
    ASSERT_EQ(0, InstallArchive(goldSrc.c_str(), "gordon", nullptr, nullptr, nullptr));
    EXPECT_EQ("hl", GameOfInstallation("CrossfireMapPack.7z"));
    const std::string target = TakeText(GetGameRootFolder("hl", "gordon")) + "\\CrossfireMapPack.7z";
    // Compares all bytes, including the NULs in header and lump, so a map damaged on its way
    // through the archive is noticed.
    EXPECT_EQ(MapFile(kGoldSrc, {"info_player_deathmatch", "weapon_egon"}),
              ReadFileBytes(target + "\\maps\\crossfire2.bsp"));
    EXPECT_EQ("wad", ReadFileBytes(target + "\\crossfire.wad"));

    // Here everything lies in one folder named Own-Life. That folder must not appear in the
    // target: the map ends up in Own-Life.zip\maps directly.
    const std::string source = MakeArchive(
        "Own-Life.zip", "infozip-files-only",
        {MapItem("Own-Life\\maps\\ol_01.bsp", kSource, {"info_player_start"}),
         FixtureFile("Own-Life\\readme.txt", "hi")});
    ASSERT_EQ(0, InstallArchive(source.c_str(), "gordon", nullptr, nullptr, nullptr));
    EXPECT_EQ("hl2", GameOfInstallation("Own-Life.zip"));
    EXPECT_TRUE(PathExists(steam_.SourceModsFolder() + "\\Own-Life.zip\\maps\\ol_01.bsp"));
    EXPECT_EQ(0, UninstallArchive("Own-Life.zip", "gordon"));
    EXPECT_EQ(0, UninstallArchive("CrossfireMapPack.7z", "gordon"));
}

// Two games remain after the narrowing, so the installation has to stop with a status that names
// both and the maps that speak for them.
TEST_F(ContentGameTest, SeveralInstalledCandidatesAreRefusedBeforeAnythingIsWritten)
{
    const std::string archive =
        MakeArchive("CoopPack.7z", "7zr",
                    {MapItem("maps\\op_one.bsp", kGoldSrc, {"info_player_start", "monster_otis"}),
                     MapItem("maps\\bs_two.bsp", kGoldSrc, {"info_player_start", "monster_rosenberg"})});
    // Taken after the archive was made, so that the archive itself does not show up as a change.
    const TreeSnapshot before = TakeDriveSnapshot();
    EXPECT_EQ(-1, InstallArchive(archive.c_str(), "gordon", nullptr, nullptr, nullptr));
    char* subject = nullptr;
    EXPECT_EQ(COR_GAME_UNDECIDED, CorLastStatus(&subject));
    const std::string cause = TakeText(subject);
    EXPECT_NE(std::string::npos, cause.find("of (maps\\op_one.bsp: GoldSrc map (BSP 30), holds monster_otis)"))
        << cause;
    EXPECT_NE(std::string::npos, cause.find("bs (")) << cause;
    // The temp folder is left out because the maps have to be extracted there before the refusal
    // can be known. Anywhere else, a single new or changed file fails the test.
    EXPECT_EQ(std::vector<std::string>(),
              ChangesOutside(TreeChanges(before, TakeDriveSnapshot()), {CorOSServices::GetTempFolder()}));
    EXPECT_FALSE(PathExists(UserFolder() + "\\CoopPack.7z"));
    // Makes sure the status has a text of its own and does not fall through to the general one.
    EXPECT_STRNE("unknown status", CorStatusText(COR_GAME_UNDECIDED, "InstallArchive"));
}

// What a front end reads: the guess, its evidence and the refusal.
TEST_F(ContentGameTest, InspectTellsTheGuessItsEvidenceAndTheRefusal)
{
    struct InspectCase {
        const char* fileName;
        std::vector<FixtureItem> items;
        // The order counts: the rows are searched forward only, so the facts must stand in the
        // order in which CorInspect lists them. Rows in between that are not named here are passed
        // over.
        std::vector<std::pair<std::string, std::string>> facts; // key, start of the value
    };
    // Covers the three outcomes: a game told by content, a candidate that is not installed, and
    // content that tells nothing. The first candidate carries "(installed)" after its name, the
    // second does not.
    const InspectCase cases[] = {
        {"CrossfireMapPack.7z",
         {MapItem("maps\\crossfire2.bsp", kGoldSrc, {"info_player_deathmatch", "weapon_gauss"})},
         {{"game", "hl"},
          {"target_folder", TakeText(GetGameRootFolder("hl", "gordon")) + "\\CrossfireMapPack.7z"},
          {"game_told_by", "content"},
          {"game_candidate", "hl (installed): maps\\crossfire2.bsp: GoldSrc map (BSP 30)"},
          {"install_refused", ""}}},
        {"hunters.7z",
         {MapItem("maps\\hunters.bsp", kSource, {"npc_hunter"})},
         {{"game", ""},
          {"target_folder", ""},
          {"game_told_by", ""},
          {"game_candidate", CandidateName(420) + ": maps\\hunters.bsp: Source map (VBSP 20), holds npc_hunter"},
          {"install_refused", "the content points at " + CandidateName(420) + " (maps\\hunters.bsp"}}},
        {"notes.7z", {FixtureFile("notes\\readme.txt", "words")},
         {{"game_told_by", ""}, {"install_refused", "neither the archive's name nor its content tells"}}},
    };
    for (const InspectCase& c : cases) {
        SCOPED_TRACE(c.fileName);
        const std::string archive = MakeArchive(c.fileName, "7zr", c.items);
        CorInstallOptions options = {};
        // The structure is zeroed and then tells its own size, so every option not set here is
        // null or zero.
        options.size = sizeof options;
        options.archive = archive.c_str();
        options.user = "gordon";
        CorList* list = nullptr;
        ASSERT_EQ(COR_OK, CorInspect(&options, &list));
        // The texts are copied into strings because the list is freed before the facts are
        // compared.
        std::vector<std::pair<std::string, std::string>> rows;
        for (int row = 0; row < CorListCount(list); ++row)
            rows.emplace_back(CorListText(list, row, COR_INSPECT_KEY), CorListText(list, row, COR_INSPECT_VALUE));
        CorFreeList(list);
        // Index of the first row not yet used. Each match moves it past the row found, so no row
        // can serve two facts.
        size_t at = 0;
        for (const auto& [key, start] : c.facts) {
            // An empty start matches the beginning of any value, so it gets an extra condition and
            // stands for an empty value. That is how {"install_refused", ""} demands that there is
            // no refusal. A value shorter than the start simply does not match.
            const auto found = std::find_if(rows.begin() + at, rows.end(), [&](const auto& row) {
                return row.first == key && row.second.compare(0, start.size(), start) == 0 &&
                       (!start.empty() || row.second.empty());
            });
            ASSERT_NE(rows.end(), found) << key << " " << start;
            at = static_cast<size_t>(found - rows.begin()) + 1;
        }
    }
}

} // namespace
