// Which recorded paths uninstalling may remove, worked out from the records
// alone: only what the installation owns, named in a form that compares.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "RemovablePath.h"
#include "RemovalPlan.h"

namespace {

const std::string kSourceMods = "C:\\Steam\\steamapps\\sourcemods";
const std::string kGameRoot = "D:\\Lib\\steamapps\\common\\Half-Life 2";

TEST(RemovablePath, OnlyPlainNamesBelowAFolder)
{
    struct Case {
        const char* path;
        bool inside;
    };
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
    EXPECT_FALSE(IsInsideFolder("C:\\mod", "C:\\"));
    EXPECT_FALSE(IsInsideFolder("C:\\mod", ""));
    EXPECT_FALSE(IsInsideFolder("C:\\a\\mod", "\\\\server\\a"));
    EXPECT_TRUE(IsDirectlyInsideFolder(kSourceMods + "\\mod", kSourceMods + "\\"));
    EXPECT_FALSE(IsDirectlyInsideFolder(kSourceMods + "\\mod\\maps", kSourceMods));
}

struct PlanCase {
    const char* what;
    std::vector<std::string> pathLines;
    bool isMapInstall;
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

// The map file folder\mapFile and the files a map brings along.
std::vector<std::string> WithCompanions(const std::string& folder, const std::string& mapFile)
{
    const std::string stem = mapFile.substr(0, mapFile.size() - 4);
    return {folder + "\\" + mapFile, folder + "\\graphs\\" + stem + ".ain",
            folder + "\\soundcache\\" + stem + ".cache", folder + "\\soundcache\\" + stem + ".manifest"};
}

class RemovalPlans : public testing::TestWithParam<PlanCase> {
protected:
    static RemovalSurroundings Surroundings()
    {
        RemovalSurroundings surroundings;
        surroundings.sourceModsFolder = kSourceMods;
        surroundings.gameRootFolder = kGameRoot;
        surroundings.contentFolders = {kGameRoot + "\\hl2", kGameRoot + "\\ep2", kGameRoot + "\\valve"};
        surroundings.pathsOfOthers = {kSourceMods + "\\other.7z", kSourceMods + "\\other.7z\\maps\\o.bsp",
                                      kGameRoot + "\\hl2\\maps\\shared.bsp", "D:/LIB/steamapps/common/Half-Life 2/Mine.7z"};
        return surroundings;
    }
};

TEST_P(RemovalPlans, RemoveOnlyWhatTheInstallationOwns)
{
    const PlanCase& c = GetParam();
    const RemovalPlan plan = PlanRemoval(c.pathLines, c.isMapInstall, Surroundings());
    EXPECT_EQ(c.folders, plan.folders);
    EXPECT_EQ(c.files, plan.files);
}

const std::string kMod = kSourceMods + "\\mod.7z";
const std::string kMaps = kGameRoot + "\\hl2\\maps";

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
        PlanCase{"maps without a target, inside the game's folder",
                 {"", kMaps + "\\dm_a.bsp", kMaps + "\\DM_B.BSP"}, true, {}, [] {
                     std::vector<std::string> files = WithCompanions(kMaps, "dm_a.bsp");
                     for (const std::string& file : WithCompanions(kMaps, "DM_B.BSP"))
                         files.push_back(file);
                     return files;
                 }()},
        PlanCase{"maps inside their target", {kMaps, kMaps + "\\dm_a.bsp"}, true, {}, WithCompanions(kMaps, "dm_a.bsp")},
        PlanCase{"maps never remove their folder", {kMaps, kMaps}, true, {}, {}},
        PlanCase{"a map outside the target", {kMaps, kGameRoot + "\\ep2\\maps\\dm_a.bsp"}, true, {}, {}},
        PlanCase{"a map record that is no map", {"", kGameRoot + "\\hl2\\pak01_dir.vpk", kMaps + "\\.bsp"}, true, {}, {}},
        PlanCase{"a map another installation records", {"", kMaps + "\\shared.bsp"}, true, {}, {}},
        PlanCase{"maps outside the game", {"", "C:\\Windows\\x.bsp", kSourceMods + "\\..\\x.bsp"}, true, {}, {}},
        PlanCase{"a map target outside the game", {"C:\\Windows", "C:\\Windows\\x.bsp"}, true, {}, {}}),
    [](const testing::TestParamInfo<PlanCase>& testCase) {
        std::string name;
        for (char c : std::string(testCase.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
