// Which recorded paths uninstalling may remove, worked out from the records
// alone: only what the installation owns, named in a form that compares.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "RemovablePath.h"
#include "RemovalPlan.h"

namespace {

// The three base paths stand for folders on two drives, so a sourcemods folder and a game root
// never contain one another. They are only strings: the checks work on text, and the folders need
// not exist on the machine running the tests.
const std::string kSourceMods = "C:\\Steam\\steamapps\\sourcemods";
const std::string kGameRoot = "D:\\Lib\\steamapps\\common\\Half-Life 2";
// Built from kGameRoot, so it has to stay below it: constants at namespace scope in one file are
// initialised in the order they are defined.
const std::string kPack = kGameRoot + "\\pack.zip";

// Feeds path texts to IsInsideFolder with the sourcemods folder as the fixed parent. A path counts
// only if it is absolute, goes at least one name deeper and spells every name plainly. Anything
// else is refused, so a doubtful spelling leads to nothing being removed.
TEST(RemovablePath, OnlyPlainNamesBelowAFolder)
{
    struct Case {
        const char* path;
        bool inside;
    };
    // The three accepted rows show what is ignored in comparing: letter case, the direction of
    // slashes and one trailing separator. The neighbour sourcemods2 shares the whole text of
    // sourcemods as a prefix, so the match has to end at a separator. Windows drops trailing dots
    // and spaces, so "mod. " would open "mod", and "C:Steam" without a slash is relative to the
    // current folder of drive C.
    const Case cases[] = {
        {"C:\\Steam\\steamapps\\sourcemods\\hl2-mod.7z", true},
        {"c:/steam/STEAMAPPS/sourcemods/hl2-mod.7z/maps", true},
        {"C:\\Steam\\steamapps\\sourcemods\\hl2-mod.7z\\", true},
        // The folder itself, its parents and its neighbours.
        {"C:\\Steam\\steamapps\\sourcemods", false},
        {"C:\\Steam\\steamapps\\sourcemods\\", false},
        {"C:\\Steam\\steamapps", false},
        {"C:\\Steam\\steamapps\\sourcemods2\\mod", false},
        // Names that lead back up, stand for several files or for another name.
        {"C:\\Steam\\steamapps\\sourcemods\\..", false},
        {"C:\\Steam\\steamapps\\sourcemods\\mod\\..\\..", false},
        {"C:\\Steam\\steamapps\\sourcemods\\mod\\.", false},
        {"C:\\Steam\\steamapps\\sourcemods\\...", false},
        {"C:\\Steam\\steamapps\\sourcemods\\mod. ", false},
        {"C:\\Steam\\steamapps\\sourcemods\\\\mod", false},
        {"C:\\Steam\\steamapps\\sourcemods\\*", false},
        {"C:\\Steam\\steamapps\\sourcemods\\m?d", false},
        {"C:\\Steam\\steamapps\\sourcemods\\mod:stream", false},
        {"C:\\Steam\\steamapps\\sourcemods\\a<b", false},
        {"C:\\Steam\\steamapps\\sourcemods\\a\"b", false},
        {"C:\\Steam\\steamapps\\sourcemods\\HL2-MO~1.7Z", false},
        {"C:\\STEAM~1\\steamapps\\sourcemods\\mod", false},
        {"\\\\?\\C:\\Steam\\steamapps\\sourcemods\\mod", false},
        {"\\\\server\\share\\Steam\\steamapps\\sourcemods\\mod", false},
        // Relative paths, which cmd would take from its current folder.
        {"", false},
        {"3", false},
        {".", false},
        {"maps\\dm_x.bsp", false},
        {"\\Steam\\steamapps\\sourcemods\\mod", false},
        {"C:Steam\\steamapps\\sourcemods\\mod", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, IsInsideFolder(c.path, kSourceMods)) << c.path;
    // The containing folder has to qualify as well. A bare drive root, an empty text and a network
    // path hold nothing as far as this check goes; otherwise an unset folder or "C:\" could make
    // nearly any path count as inside.
    EXPECT_FALSE(IsInsideFolder("C:\\mod", "C:\\"));
    EXPECT_FALSE(IsInsideFolder("C:\\mod", ""));
    EXPECT_FALSE(IsInsideFolder("C:\\a\\mod", "\\\\server\\a"));
    // A trailing separator on the folder makes no difference here. The direct form also requires
    // exactly one more name, so mod\maps, which is inside, is still not directly inside.
    EXPECT_TRUE(IsDirectlyInsideFolder(kSourceMods + "\\mod", kSourceMods + "\\"));
    EXPECT_FALSE(IsDirectlyInsideFolder(kSourceMods + "\\mod\\maps", kSourceMods));
}

// Install asks the same question before it writes anything.
TEST(RemovableTarget, OnlyAFolderNamedAfterTheInstallationBesideTheGame)
{
    // One set of surroundings serves the whole table; the loop changes nothing but installedName
    // from row to row.
    RemovalSurroundings surroundings;
    surroundings.sourceModsFolder = kSourceMods;
    surroundings.gameRootFolder = kGameRoot;
    surroundings.contentFolders = {kGameRoot + "\\hl2"};
    surroundings.appFolders = {kGameRoot, kSourceMods + "\\Portal 2"};
    struct Case {
        std::string target;
        const char* installed;
        const char* why; // a piece of the reason; "" when removable
    };
    // In the later rows the installed name equals the last part of the target, so the name rule
    // cannot be what refuses them: hl2 sits directly in the game root under its own name and is
    // stopped only as a content folder. Matching ignores letter case, so MOD.7Z still belongs to
    // mod.7z.
    const Case cases[] = {
        {kSourceMods + "\\mod.7z", "mod.7z", ""},
        {kSourceMods + "\\MOD.7Z", "mod.7z", ""},
        {kGameRoot + "\\of-b.zip", "of-b.zip", ""},
        {kSourceMods + "\\other.7z", "mod.7z", "not named after the installation"},
        {"C:\\STEAMA~1\\steamapps\\sourcemods\\mod.7z", "mod.7z", "8.3"},
        {kSourceMods + "\\mod~1.7z", "mod~1.7z", "8.3"},
        {kSourceMods + "\\mod.7z.", "mod.7z.", "trailing dot"},
        {kGameRoot + "\\maps\\mod.7z", "mod.7z", "neither directly inside"},
        {kGameRoot + "\\hl2", "hl2", "a game's content folder"},
        {kSourceMods + "\\Portal 2", "Portal 2", "the folder of an app"},
    };
    for (const Case& c : cases) {
        surroundings.installedName = c.installed;
        const std::string why = WhyTargetIsNotRemovable(c.target, surroundings);
        // An empty reason means the target may go. Comparing with "" instead of testing for
        // emptiness makes a failure print the reason that was given.
        if (*c.why == '\0')
            EXPECT_EQ("", why) << c.target;
        else
            EXPECT_NE(std::string::npos, why.find(c.why)) << c.target << ": " << why;
    }
}

// One row of the parameterised table below. Rows are filled by position and may leave out the last
// two fields, so a new field belongs at the end with a default. The first entry of pathLines is
// the target and the rest are recorded paths; an empty first entry means there is no target.
struct PlanCase {
    const char* what;
    std::vector<std::string> pathLines;
    bool isMapInstall;
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::string installed = ""; // "": the target's own name
    // Passed on as targetIsMarked. In the table coolmap goes with it set while platform stays
    // without it, yet the mark does not override an app's folder: Portal 2 stays even when marked.
    bool marked = false;
};

// The map file folder\mapFile and the files a map brings along.
std::vector<std::string> WithCompanions(const std::string& folder, const std::string& mapFile)
{
    // Cuts the last four characters, so the name must end in an extension such as .bsp in either
    // letter case: DM_B.BSP gives DM_B and so graphs\DM_B.ain. The order of the returned list
    // matters, because the tests compare whole vectors.
    const std::string stem = mapFile.substr(0, mapFile.size() - 4);
    return {folder + "\\" + mapFile, folder + "\\graphs\\" + stem + ".ain",
            folder + "\\soundcache\\" + stem + ".cache", folder + "\\soundcache\\" + stem + ".manifest"};
}

// The multiplayer games read user content from a folder of their own:
// Counter-Strike: Source's custom, shared by nobody, and Counter-Strike's
// cstrike_addon beside its content folder, shared by every installation.
TEST(RemovableTarget, WhereTheGameReadsUserContent)
{
    const std::string custom = kGameRoot + "\\cstrike\\custom";
    const std::string addon = kGameRoot + "\\cstrike_addon";
    RemovalSurroundings surroundings;
    surroundings.sourceModsFolder = kSourceMods;
    surroundings.gameRootFolder = kGameRoot;
    surroundings.contentFolders = {kGameRoot + "\\cstrike"};
    surroundings.appFolders = {kGameRoot};
    // This adds custom as a further place whose direct children can be targets. It lies two levels
    // below the game root, so css-pack.zip in it would otherwise be too deep, and
    // maps\css-pack.zip still is.
    surroundings.installationsFolder = custom;
    surroundings.installedName = "css-pack.zip";
    EXPECT_EQ("", WhyTargetIsNotRemovable(custom + "\\css-pack.zip", surroundings));
    EXPECT_NE("", WhyTargetIsNotRemovable(custom + "\\other.zip", surroundings));
    EXPECT_NE("", WhyTargetIsNotRemovable(custom + "\\maps\\css-pack.zip", surroundings));
    EXPECT_EQ(std::vector<std::string>{custom + "\\css-pack.zip"},
              PlanRemoval({custom + "\\css-pack.zip"}, false, surroundings).folders);

    // The shared folder is the target of every installation of the game, and
    // never goes whole: only the installation's maps, and the folders they
    // leave empty.
    surroundings.installationsFolder.clear();
    surroundings.sharedFolder = addon;
    surroundings.installedName = "cs-pack.zip";
    // Another installation records the same shared folder here. For an ordinary target that would
    // keep it in place; a shared one is still accepted, and its maps are told apart one by one.
    surroundings.pathsOfOthers = {addon, addon + "\\maps\\de_other.bsp"};
    // Acceptance rests on the path being the sharedFolder, not on its name: cstrike_addon differs
    // from cs-pack.zip and passes, while tfc_addon beside it is refused.
    EXPECT_EQ("", WhyTargetIsNotRemovable(addon, surroundings));
    EXPECT_NE("", WhyTargetIsNotRemovable(kGameRoot + "\\tfc_addon", surroundings));
    // Maps are picked singly although this is not a map install. Of the two recorded, de_pack.bsp
    // goes with its three companions and de_other.bsp stays because another installation records
    // it.
    const RemovalPlan plan = PlanRemoval({addon, addon + "\\maps\\de_pack.bsp", addon + "\\maps\\de_other.bsp"},
                                         false, surroundings);
    EXPECT_TRUE(plan.targetAccepted);
    EXPECT_TRUE(plan.folders.empty());
    EXPECT_EQ(std::vector<std::string>{addon}, plan.sharedFolders);
    EXPECT_EQ(WithCompanions(addon + "\\maps", "de_pack.bsp"), plan.files);
    // Children come before their parents, so each folder can be empty by the time its turn comes.
    // The entries are candidates: maps and the shared folder are listed although de_other.bsp is
    // still recorded below them, so an entry is no proof that a folder is empty and must not be
    // deleted with its contents.
    EXPECT_EQ((std::vector<std::string>{addon + "\\maps\\soundcache", addon + "\\maps\\graphs", addon + "\\maps",
                                        addon}),
              plan.emptyFolders);
}

// Serves both the TEST_P table and a plain TEST_F. Surroundings takes the case as an argument
// because GetParam may be called only in the parameterised tests.
class RemovalPlans : public testing::TestWithParam<PlanCase> {
protected:
    static RemovalSurroundings Surroundings(const PlanCase& c)
    {
        RemovalSurroundings surroundings;
        const std::string target = c.pathLines.empty() ? "" : c.pathLines.front();
        // With no name given, the target's last part is used, so the name rule passes and another
        // rule has to decide. If there is no separator, npos + 1 wraps to 0 and the whole text is
        // taken, which also covers an empty target.
        surroundings.installedName = c.installed.empty() ? target.substr(target.find_last_of("\\/") + 1) : c.installed;
        surroundings.targetIsMarked = c.marked;
        surroundings.appFolders = {kGameRoot, kSourceMods + "\\Portal 2",
                                   kSourceMods + "\\Library\\steamapps\\common\\Alien Swarm"};
        surroundings.sourceModsFolder = kSourceMods;
        surroundings.gameRootFolder = kGameRoot;
        surroundings.contentFolders = {kGameRoot + "\\hl2", kGameRoot + "\\ep2", kGameRoot + "\\valve"};
        // The last entry is written with forward slashes and other letter case on purpose: it has
        // to match the recorded mine.7z in the game root, which the case about another user relies
        // on.
        surroundings.pathsOfOthers = {kSourceMods + "\\other.7z", kSourceMods + "\\other.7z\\maps\\o.bsp",
                                      kPack + "\\shared.bsp", "D:/LIB/steamapps/common/Half-Life 2/Mine.7z"};
        return surroundings;
    }
};

TEST_P(RemovalPlans, RemoveOnlyWhatTheInstallationOwns)
{
    const PlanCase& c = GetParam();
    const RemovalPlan plan = PlanRemoval(c.pathLines, c.isMapInstall, Surroundings(c));
    // Both lists are compared exactly and in order. Two empty lists mean that nothing at all may
    // be removed, which is what most rows expect.
    EXPECT_EQ(c.folders, plan.folders);
    EXPECT_EQ(c.files, plan.files);
}

const std::string kMod = kSourceMods + "\\mod.7z";
const std::string kMaps = kGameRoot + "\\hl2\\maps";

// Records that prove nothing must not be deleted: only an accepted target
// (removed, or kept because another installation names it too) lets them go.
TEST_F(RemovalPlans, NameWhatStaysAndWhetherTheTargetProvedItself)
{
    // Only accepted and kept are checked here; the folders and files inside plan are left empty
    // and not compared.
    struct Case {
        PlanCase plan;
        bool accepted;
        std::vector<std::string> kept;
    };
    // Accepted does not mean removed: other.7z is accepted and still kept. The map c1a0.bsp lies
    // outside the pack and is kept in both rows that name it, but only the row with an accepted
    // target lets the records go. An empty target line is not itself listed as kept.
    const std::vector<Case> cases = {
        {{"a folder another installation names", {kSourceMods + "\\other.7z"}, false, {}, {}}, true,
         {kSourceMods + "\\other.7z"}},
        {{"a refused folder and all it names", {kSourceMods + "\\Mine", kSourceMods + "\\Mine\\a.bsp"}, false, {}, {},
          "mod.7z"},
         false,
         {kSourceMods + "\\Mine", kSourceMods + "\\Mine\\a.bsp"}},
        {{"a foreign map beside its own", {kPack, kPack + "\\a.bsp", kMaps + "\\c1a0.bsp"}, true, {}, {}}, true,
         {kMaps + "\\c1a0.bsp"}},
        {{"no target", {"", kMaps + "\\c1a0.bsp"}, true, {}, {}}, false, {kMaps + "\\c1a0.bsp"}},
        {{"no records", {}, false, {}, {}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan.what);
        const RemovalPlan plan = PlanRemoval(c.plan.pathLines, c.plan.isMapInstall, Surroundings(c.plan));
        EXPECT_EQ(c.accepted, plan.targetAccepted);
        std::vector<std::string> kept;
        for (const KeptPath& path : plan.kept)
            kept.push_back(path.path);
        EXPECT_EQ(c.kept, kept);
    }
}

// With isMapInstall set, no row expects a folder, only map files inside an accepted target.
// Without it, the target goes whole or not at all, and the paths below it add no files of their
// own. Some rows differ in a single point, such as the mark or the letter case, so keep those
// pairs together when changing a rule.
INSTANTIATE_TEST_SUITE_P(
    RecordLines, RemovalPlans,
    testing::Values(
        PlanCase{"a mod folder goes whole, its maps with it", {kMod, kMod + "\\maps\\a.bsp"}, false, {kMod}, {}},
        PlanCase{"a bundle beside the game", {kGameRoot + "\\of-b.zip", kGameRoot + "\\of-b.zip\\maps\\a.bsp"}, false,
                 {kGameRoot + "\\of-b.zip"}, {}},
        PlanCase{"the game's content folder", {kGameRoot + "\\hl2"}, false, {}, {}},
        PlanCase{"another game's content folder, by its letter case", {kGameRoot + "\\EP2"}, false, {}, {}},
        PlanCase{"another mod's folder", {kSourceMods + "\\other.7z"}, false, {}, {}},
        PlanCase{"another mod's folder with forward slashes", {"C:/Steam/steamapps/SourceMods/Other.7z"}, false, {}, {}},
        PlanCase{"a folder named by another user too", {kGameRoot + "\\mine.7z"}, false, {}, {}},
        PlanCase{"a folder deeper down", {kSourceMods + "\\other.7z\\maps"}, false, {}, {}},
        PlanCase{"the game's maps folder", {kMaps, kMaps + "\\a.bsp"}, false, {}, {}},
        PlanCase{"a folder deeper inside the game's root", {kGameRoot + "\\of-b.zip\\maps"}, false, {}, {}},
        PlanCase{"the sourcemods folder itself", {kSourceMods}, false, {}, {}},
        PlanCase{"the game's root folder", {kGameRoot}, false, {}, {}},
        PlanCase{"a folder elsewhere", {"C:\\Users\\me\\Documents"}, false, {}, {}},
        PlanCase{"a parent by ..", {kSourceMods + "\\mod.7z\\..\\.."}, false, {}, {}},
        PlanCase{"a short name", {kSourceMods + "\\OTHER~1.7Z"}, false, {}, {}},
        PlanCase{"no target: paths of other records stay", {"", kMod, kMaps + "\\a.bsp"}, false, {}, {}},
        PlanCase{"no records", {}, false, {}, {}},
        PlanCase{"a folder not named after the installation", {kSourceMods + "\\MyOwnMod"}, false, {}, {}, "mod.7z"},
        PlanCase{"a name differing in letter case only", {kSourceMods + "\\MOD.7z"}, false, {kSourceMods + "\\MOD.7z"},
                 {}, "mod.7z"},
        PlanCase{"a content folder of an app the library does not know", {kGameRoot + "\\platform"}, false, {}, {}},
        PlanCase{"a single map's folder, marked by its layout", {kGameRoot + "\\coolmap"}, false,
                 {kGameRoot + "\\coolmap"}, {}, "", true},
        PlanCase{"an app's folder inside the sourcemods folder", {kSourceMods + "\\Portal 2"}, false, {}, {}, "", true},
        PlanCase{"a folder holding an app's folder", {kSourceMods + "\\Library"}, false, {}, {}, "", true},
        PlanCase{"maps without a target, inside the game's folder",
                 {"", kMaps + "\\dm_a.bsp", kMaps + "\\DM_B.BSP"}, true, {}, {}},
        PlanCase{"maps inside the game's maps folder", {kMaps, kMaps + "\\dm_a.bsp"}, true, {}, {}},
        PlanCase{"maps inside their own folder", {kPack, kPack + "\\maps\\dm_a.bsp", kPack + "\\DM_B.BSP"}, true, {},
                 [] {
                     // Two maps give eight paths: the four of dm_a.bsp below maps, then the four
                     // of DM_B.BSP directly in the pack, in the order of the record lines.
                     std::vector<std::string> files = WithCompanions(kPack + "\\maps", "dm_a.bsp");
                     for (const std::string& file : WithCompanions(kPack, "DM_B.BSP"))
                         files.push_back(file);
                     return files;
                 }()},
        PlanCase{"maps never remove their folder", {kPack, kPack}, true, {}, {}},
        PlanCase{"a map outside the target", {kPack, kGameRoot + "\\ep2\\maps\\dm_a.bsp"}, true, {}, {}},
        PlanCase{"a map record that is no map", {kPack, kPack + "\\pak01_dir.vpk", kPack + "\\.bsp"}, true, {}, {}},
        PlanCase{"a map another installation records", {kPack, kPack + "\\shared.bsp"}, true, {}, {}},
        PlanCase{"maps outside the game", {"", "C:\\Windows\\x.bsp", kSourceMods + "\\..\\x.bsp"}, true, {}, {}},
        PlanCase{"a map target outside the game", {"C:\\Windows", "C:\\Windows\\x.bsp"}, true, {}, {}}),
    [](const testing::TestParamInfo<PlanCase>& testCase) {
        // GoogleTest accepts only letters, digits and underscores in a test name and requires
        // names to be unique. "a parent by .." becomes a_parent_by___, so two descriptions that
        // differ only in punctuation would collide.
        std::string name;
        // The cast below matters because isalnum is undefined for negative values, which a plain
        // char can hold.
        for (char c : std::string(testCase.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
