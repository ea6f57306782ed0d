/*
 * Weighs what each map and mod file of an archive says about its game and narrows that down to
 * candidates. CandidateGames gathers one ItemEvidence per item: rule tables match a map's name and
 * entity classes, EngineLoads drops the games its header rules out, and mod files name games
 * directly. Weights add up within an item and only its top-scoring games go on; between items
 * weights no longer count and agreement decides. InstalledCandidates and DescribeCandidates work
 * on that result. Nothing is kept between calls, as the tables are constant.
 */
#include "GameEvidence.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "AsciiCase.h"
#include "GameTable.h"
#include "PathRules.h"

namespace {

// Steam application ids of the games content can point at.
enum : int {
    kCounterStrike = 10, kTeamFortressClassic = 20, kDayOfDefeat = 30, kDeathmatchClassic = 40,
    kOpposingForce = 50, kRicochet = 60, kHalfLife = 70, kConditionZero = 80, kBlueShift = 130,
    kHalfLife2 = 220, kCounterStrikeSource = 240, kDayOfDefeatSource = 300, kHalfLife2Deathmatch = 320,
    kLostCoast = 340, kEpisodeOne = 380, kPortal = 400, kEpisodeTwo = 420, kTeamFortress2 = 440,
    kPortal2 = 620, kAlienSwarm = 630, kGarrysMod = 4000
};

// A Source game named in a rule must stand here too, or EngineLoads drops it for each map whose
// header was read.
const std::vector<int> kSourceGames = {kHalfLife2, kCounterStrikeSource, kDayOfDefeatSource, kHalfLife2Deathmatch,
                                       kLostCoast, kEpisodeOne, kPortal, kEpisodeTwo, kTeamFortress2, kPortal2,
                                       kAlienSwarm, kGarrysMod};
// The same holds here for GoldSrc games; a map with only a readable header gets its candidates
// straight from these two lists.
const std::vector<int> kGoldSrcGames = {kHalfLife, kCounterStrike, kTeamFortressClassic, kDayOfDefeat,
                                        kDeathmatchClassic, kOpposingForce, kRicochet, kConditionZero, kBlueShift};
// The Source games whose maps are VBSP 21; the others load 17 to 20.
const std::vector<int> kVersion21Games = {kPortal2, kAlienSwarm};
// EngineLoads tests for exactly this version, so the games of kVersion21Games must also be in
// kSourceGames.
constexpr int kVersion21 = 21;

// How much one piece of evidence weighs against another in one map: a game's
// own entities above a name's prefix, which authors borrow, above what most
// games share (a lone single-player start, deathmatch spawns).
constexpr int kShared = 1;
constexpr int kPrefix = 2;
constexpr int kOwnEntities = 3;
constexpr int kNamedByMod = 4;

// What in a map points at which games, as the map's engine tells them apart.
struct ContentRule {
    // Starts of names in kPrefixRules, whole class names in kEntityRules. Class names must be
    // written in lower case, since HoldsClass compares exactly and ReadEntityLump stores them
    // lower-cased.
    std::vector<std::string_view> texts;
    // Counts once for each text that matches, not once for the rule.
    int weight;
    std::vector<int> sourceGames;
    std::vector<int> goldSrcGames;
};

// Each prefix ends at its first underscore, so at most one fits a name and kPrefix counts once per
// map. Keep that when adding one.
const ContentRule kPrefixRules[] = {
    {{"de_", "cs_", "as_", "fy_", "aim_", "awp_", "surf_", "kz_", "bhop_"}, kPrefix, {kCounterStrikeSource},
     {kCounterStrike, kConditionZero}},
    {{"cp_", "pl_", "koth_", "ctf_", "arena_", "plr_", "mvm_", "tc_"}, kPrefix, {kTeamFortress2}, {}},
    {{"dod_"}, kPrefix, {kDayOfDefeatSource}, {kDayOfDefeat}},
    {{"dm_"}, kPrefix, {kHalfLife2Deathmatch}, {kHalfLife, kDeathmatchClassic}},
    {{"gm_", "ttt_", "rp_"}, kPrefix, {kGarrysMod}, {}},
    {{"op4_", "op4ctf_"}, kPrefix, {}, {kOpposingForce}},
    {{"rc_"}, kPrefix, {}, {kRicochet}},
};

// Counter-Strike 1.6 spawns its terrorists at info_player_deathmatch and its
// counter-terrorists at info_player_start: its own entities are the
// objectives.
const ContentRule kEntityRules[] = {
    {{"info_player_terrorist", "info_player_counterterrorist", "func_bomb_target", "info_bomb_target",
      "func_buyzone", "hostage_entity", "func_hostage_rescue", "info_map_parameters", "armoury_entity"},
     kOwnEntities, {kCounterStrikeSource}, {kCounterStrike, kConditionZero}},
    {{"info_player_teamspawn", "item_teamflag", "team_control_point", "team_round_timer", "func_respawnroom"},
     kOwnEntities, {kTeamFortress2}, {kTeamFortressClassic}},
    {{"info_tfgoal", "info_tfdetect", "item_tfgoal"}, kOwnEntities, {}, {kTeamFortressClassic}},
    {{"info_player_axis", "info_player_allies", "dod_control_point", "dod_bomb_target", "info_doddetect"},
     kOwnEntities, {kDayOfDefeatSource}, {kDayOfDefeat}},
    {{"info_player_combine", "info_player_rebel"}, kOwnEntities, {kHalfLife2Deathmatch}, {}},
    {{"prop_portal", "weapon_portalgun", "npc_portal_turret_floor", "point_energy_ball_launcher"}, kOwnEntities,
     {kPortal, kPortal2}, {}},
    {{"prop_weighted_cube", "prop_floor_button", "prop_testchamber_door", "prop_laser_catcher"}, kOwnEntities,
     {kPortal2}, {}},
    {{"npc_hunter", "weapon_striderbuster", "npc_magnusson", "npc_antlion_grub"}, kOwnEntities, {kEpisodeTwo}, {}},
    {{"npc_zombine"}, kOwnEntities, {kEpisodeOne, kEpisodeTwo}, {}},
    {{"asw_marine_hint", "asw_spawner", "asw_objective_escape"}, kOwnEntities, {kAlienSwarm}, {}},
    {{"monster_gonome", "monster_pitdrone", "monster_shocktrooper", "monster_male_assassin", "monster_otis",
      "weapon_displacer", "weapon_eagle", "weapon_m249", "weapon_sporelauncher", "weapon_pipewrench"},
     kOwnEntities, {}, {kOpposingForce}},
    {{"monster_rosenberg"}, kOwnEntities, {}, {kBlueShift}},
    {{"weapon_supershotgun", "weapon_nailgun", "weapon_supernailgun", "weapon_grenadelauncher",
      "weapon_rocketlauncher", "weapon_lightning", "item_artifact_super_damage", "item_artifact_invulnerability"},
     kOwnEntities, {}, {kDeathmatchClassic}},
    // Half-Life's own weapons, which its expansions share: beside deathmatch
    // spawns they tell Half-Life's deathmatch from Deathmatch Classic's.
    {{"weapon_crossbow", "weapon_gauss", "weapon_egon", "weapon_hornetgun", "weapon_snark", "weapon_tripmine",
      "weapon_satchel"},
     kShared, {}, {kHalfLife, kOpposingForce, kBlueShift}},
    {{"info_player_deathmatch"}, kShared, {kHalfLife2Deathmatch}, {kHalfLife, kDeathmatchClassic}},
};

// Spawn points of multiplayer games: a map with info_player_start and none
// of these is a single-player map.
const std::string_view kMultiplayerSpawns[] = {
    "info_player_deathmatch", "info_player_terrorist", "info_player_counterterrorist", "info_player_teamspawn",
    "info_player_axis", "info_player_allies", "info_player_combine", "info_player_rebel"};
// Stands apart from kEntityRules because it depends on classes being absent, which a plain match
// of class names cannot express.
const ContentRule kSinglePlayerRule = {{"info_player_start"}, kShared, {kHalfLife2}, {kHalfLife}};

// Game dlls of a liblist.gam and the game each is; any other dll is a
// Half-Life mod's own.
struct GameDll {
    // In lower case and without a folder, the form EvidenceOfModFile looks up.
    std::string_view name;
    // With two games here both get the same weight, and other items have to settle which one
    // stays.
    std::vector<int> games;
};
const GameDll kGameDlls[] = {
    {"hl.dll", {kHalfLife}},       {"opfor.dll", {kOpposingForce}}, {"tfc.dll", {kTeamFortressClassic}},
    {"dod.dll", {kDayOfDefeat}},   {"dmc.dll", {kDeathmatchClassic}}, {"mp.dll", {kCounterStrike, kConditionZero}},
    {"cs.dll", {kCounterStrike, kConditionZero}},
};

// The Source SDK bases mods name as their SteamAppId run on Half-Life 2's content.
const int kSdkBases[] = {215, 218, 243730};

// Limits the lines kept for a description, not the agreement between items: a ninth map still has
// its say in CandidateGames.
constexpr size_t kMaxEvidencePerGame = 8;

bool Holds(const std::vector<int>& games, int appId)
{
    return std::find(games.begin(), games.end(), appId) != games.end();
}

bool HoldsClass(const MapEntities& entities, std::string_view className)
{
    return std::find(entities.classNames.begin(), entities.classNames.end(), className) != entities.classNames.end();
}

// What one map or mod file points at: the weight each game got and the
// reasons for it, said in one line per item ("maps\x.bsp: GoldSrc map (BSP
// 30), holds info_player_deathmatch").
class ItemEvidence {
public:
    explicit ItemEvidence(std::string path) : mPath(std::move(path)) {}

    // Weights of separate calls add up: a VBSP 20 map named de_x that holds info_player_terrorist
    // and func_buyzone gives Counter-Strike: Source 2 + 3 + 3 = 8. A repeated reason adds its
    // weight again but is listed once.
    void Add(const std::vector<int>& games, int weight, const std::string& reason)
    {
        for (int appId : games) {
            // A weight of 0 still creates the game's entry, which is what lets a map header alone
            // name games.
            mWeights[appId] += weight;
            std::vector<std::string>& reasons = mReasons[appId];
            if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
                reasons.push_back(reason);
        }
    }

    // Only the games with the highest weight, each with its line.
    std::map<int, std::string> Strongest() const
    {
        // Starting at 0 fits because no weight is negative. When header evidence is all there is,
        // every game ties at 0 and all are returned; without any entry the result is empty.
        int best = 0;
        for (const auto& [appId, weight] : mWeights)
            best = std::max(best, weight);
        // Add fills mWeights and mReasons together, so each game found here has reasons to look
        // up.
        std::map<int, std::string> strongest;
        for (const auto& [appId, weight] : mWeights)
            if (weight == best)
                strongest[appId] = Line(mReasons.at(appId));
        return strongest;
    }

private:
    std::string Line(const std::vector<std::string>& reasons) const
    {
        std::string line = mPath + ":";
        for (size_t i = 0; i < reasons.size(); ++i)
            line += (i ? ", " : " ") + reasons[i];
        return line;
    }

    std::string mPath;
    std::map<int, int> mWeights;
    std::map<int, std::vector<std::string>> mReasons;
};

std::string EngineWords(const MapHeader& header)
{
    if (header.format == eMAP_GOLDSRC)
        return "GoldSrc map (BSP 30)";
    return "Source map (VBSP " + std::to_string(header.version) + ")";
}

// The games a map of this header can be for at all; every game when its
// header could not be read.
bool EngineLoads(const MapFacts& map, int appId)
{
    // Without a header both engines stay open: de_x then points at Counter-Strike, Condition Zero
    // and Counter-Strike: Source alike.
    if (!map.headerRead || map.header.format == eMAP_UNKNOWN)
        return true;
    if (map.header.format == eMAP_GOLDSRC)
        return Holds(kGoldSrcGames, appId);
    // The two sides must be both true or both false: version 21 leaves Portal 2 and Alien Swarm,
    // version 20 leaves the other ten Source games.
    return Holds(kSourceGames, appId) && (map.header.version == kVersion21) == Holds(kVersion21Games, appId);
}

// Can come back empty, and Add then does nothing: cp_ on a GoldSrc map names no game, as its rule
// lists Team Fortress 2 alone.
std::vector<int> GamesOfRule(const ContentRule& rule, const MapFacts& map)
{
    std::vector<int> games;
    for (int appId : rule.sourceGames)
        if (EngineLoads(map, appId))
            games.push_back(appId);
    for (int appId : rule.goldSrcGames)
        if (EngineLoads(map, appId))
            games.push_back(appId);
    return games;
}

bool IsSinglePlayerMap(const MapEntities& entities)
{
    if (!HoldsClass(entities, "info_player_start"))
        return false;
    return std::none_of(std::begin(kMultiplayerSpawns), std::end(kMultiplayerSpawns),
                        [&](std::string_view spawn) { return HoldsClass(entities, spawn); });
}

std::map<int, std::string> EvidenceOfMap(const MapFacts& map)
{
    ItemEvidence evidence(map.path);
    // A header alone points at every game of its engine, at no weight: any
    // other evidence outweighs it.
    if (map.headerRead && map.header.format != eMAP_UNKNOWN)
        for (const std::vector<int>* games : {&kSourceGames, &kGoldSrcGames})
            for (int appId : *games)
                if (EngineLoads(map, appId))
                    evidence.Add({appId}, 0, EngineWords(map.header));
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // taken as the name.
    const std::string name = MapNameOf(map.path.substr(map.path.find_last_of("\\/") + 1));
    for (const ContentRule& rule : kPrefixRules)
        for (std::string_view prefix : rule.texts)
            if (StartsWithIgnoringCase(name, prefix))
                evidence.Add(GamesOfRule(rule, map), rule.weight, "name begins with " + std::string(prefix));
    // Shared classes decide by their sum: on a GoldSrc map, info_player_deathmatch and
    // weapon_crossbow give Half-Life 1 + 1 = 2, while Deathmatch Classic, Opposing Force and Blue
    // Shift stay at 1.
    for (const ContentRule& rule : kEntityRules)
        for (std::string_view className : rule.texts)
            if (HoldsClass(map.entities, className))
                evidence.Add(GamesOfRule(rule, map), rule.weight, "holds " + std::string(className));
    // Weight 1 is enough to lift Half-Life or Half-Life 2 above the zeros from the header, yet any
    // prefix or own entity of another game beats it.
    if (IsSinglePlayerMap(map.entities))
        evidence.Add(GamesOfRule(kSinglePlayerRule, map), kSinglePlayerRule.weight,
                     "info_player_start alone (a single-player map)");
    return evidence.Strongest();
}

std::map<int, std::string> EvidenceOfModFile(const ModFileFacts& file)
{
    ItemEvidence evidence(file.path);
    // An id missing from the tables above is taken as it stands. No map can name such a game, so a
    // map with evidence of its own then rules out full agreement.
    if (file.steamAppId) {
        const std::string words = "SteamAppId " + std::to_string(file.steamAppId);
        const bool isSdkBase = std::find(std::begin(kSdkBases), std::end(kSdkBases), file.steamAppId) !=
                               std::end(kSdkBases);
        // An SDK base is counted as the game whose content it runs on, so 243730 adds to 220 and
        // can agree with Half-Life 2 maps.
        evidence.Add({isSdkBase ? int{kHalfLife2} : file.steamAppId}, kNamedByMod,
                     isSdkBase ? words + " (a Source SDK Base, on Half-Life 2's content)" : words);
    }
    if (!file.gameDll.empty()) {
        // Only the file name is looked up, so dlls\MP.dll finds mp.dll; the reason keeps the path
        // as the mod wrote it.
        const std::string dll = AsciiLowerCased(file.gameDll.substr(file.gameDll.find_last_of("\\/") + 1));
        const std::string words = "gamedll " + file.gameDll;
        const auto known = std::find_if(std::begin(kGameDlls), std::end(kGameDlls),
                                        [&](const GameDll& gameDll) { return gameDll.name == dll; });
        // A known dll weighs as much as a SteamAppId. An unknown one gives Half-Life just 1, which
        // still wins when the file says nothing else.
        if (known != std::end(kGameDlls))
            evidence.Add(known->games, kNamedByMod, words);
        else
            evidence.Add({kHalfLife}, kShared, words + " (a Half-Life mod's own)");
    }
    return evidence.Strongest();
}

} // namespace

std::vector<GameCandidate> CandidateGames(const ContentFacts& facts)
{
    std::vector<std::map<int, std::string>> items;
    for (const MapFacts& map : facts.maps)
        items.push_back(EvidenceOfMap(map));
    for (const ModFileFacts& file : facts.modFiles)
        items.push_back(EvidenceOfModFile(file));
    // An item without evidence has no opinion. Left in, it would fail the agreement test for every
    // candidate and force the fallback to all named games.
    items.erase(std::remove_if(items.begin(), items.end(), [](const auto& item) { return item.empty(); }),
                items.end());
    // Candidates in the order their games were first named.
    std::vector<GameCandidate> named;
    // Within one item the games come by ascending id, since std::map sorts its keys.
    for (const auto& item : items)
        for (const auto& [appId, line] : item) {
            // A plain copy, because before C++20 a lambda cannot capture a structured binding.
            const int id = appId;
            auto found =
                std::find_if(named.begin(), named.end(), [&](const GameCandidate& c) { return c.appId == id; });
            // Inserting may move the vector's elements, so found is taken anew from insert's
            // result before it is used below.
            if (found == named.end())
                found = named.insert(named.end(), GameCandidate{appId, {}});
            if (found->evidence.size() < kMaxEvidencePerGame)
                found->evidence.push_back(line);
        }
    std::vector<GameCandidate> agreed;
    // Tests the items themselves, not the capped evidence. An unread de_a names 10, 80 and 240,
    // and a VBSP 20 map with no other clue names ten Source games: only 240 is in both.
    for (const GameCandidate& candidate : named)
        if (std::all_of(items.begin(), items.end(), [&](const auto& item) { return item.count(candidate.appId) > 0; }))
            agreed.push_back(candidate);
    // Disagreement widens the answer instead of emptying it; the result is empty only when no item
    // had evidence.
    return agreed.empty() ? named : agreed;
}

// Asks isInstalled once per candidate and copies those it accepts with their evidence; an empty
// result means none was accepted.
std::vector<GameCandidate> InstalledCandidates(const std::vector<GameCandidate>& candidates,
                                               const std::function<bool(int appId)>& isInstalled)
{
    std::vector<GameCandidate> installed;
    for (const GameCandidate& candidate : candidates)
        if (isInstalled(candidate.appId))
            installed.push_back(candidate);
    return installed;
}

std::string CandidateName(int appId)
{
    // Ids without a row do turn up here, since a gameinfo.txt can name any application.
    const SteamGame* game = FindSteamGameByAppId(appId);
    return game ? std::string(game->name) : "app " + std::to_string(appId);
}

std::string DescribeCandidates(const std::vector<GameCandidate>& candidates)
{
    if (candidates.empty())
        return "none";
    std::string text;
    for (const GameCandidate& candidate : candidates) {
        if (!text.empty())
            text += ", ";
        text += CandidateName(candidate.appId) + " (";
        // Semicolons part the items because a line already uses commas between its reasons.
        for (size_t i = 0; i < candidate.evidence.size(); ++i)
            text += (i ? "; " : "") + candidate.evidence[i];
        text += ")";
    }
    return text;
}
