// The marker file that names an installation's game and kind, and the game
// root folder beside whose content folder installations are made.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "CorArchiveProperties.h"
#include "FolderTree.h"
#include "GameRootFolder.h"
#include "InstallMarker.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

// Returns the item names in the order ListFolder gives them. Comparing the whole list, not looking
// for one name, makes a test fail on an extra file as well as on a missing one.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const FolderItem& item : ListFolder(folder))
        names.push_back(item.name);
    return names;
}

struct MarkerCase {
    int modType;
    const char* markerName; // null: no marker folder and no marker
};

class InstallMarker : public testing::TestWithParam<MarkerCase> {};

TEST_P(InstallMarker, NamesTheGameAndTheModType)
{
    ScratchFolder archiveFolder("archive");
    WriteInstallMarker(archiveFolder.Path().c_str(), "hl2", GetParam().modType);
    const std::string markerFolder = archiveFolder / "Corvan";
    // Without a marker not even the Corvan folder may be made. The early return also keeps the
    // null name out of the std::string built from it below.
    if (!GetParam().markerName) {
        EXPECT_FALSE(PathExists(markerFolder));
        return;
    }
    EXPECT_EQ(std::vector<std::string>{GetParam().markerName}, FilesIn(markerFolder));
    // The file name alone carries the game and the type, so the content must be empty.
    EXPECT_EQ("", ReadFileBytes(markerFolder + "\\" + GetParam().markerName));
}

// NONE and ARCHIVE_PACK have no marker, and neither do the plain numbers 7 and -1. The ending
// follows the type, not one letter case: "hl2.map_pack", but "hl2.HL1_MOD".
INSTANTIATE_TEST_SUITE_P(ModTypes, InstallMarker,
                         testing::Values(MarkerCase{eMOD_TYPE_NONE, nullptr}, MarkerCase{eMOD_TYPE_MAP, "hl2.map"},
                                         MarkerCase{eMOD_TYPE_MAP_PACK, "hl2.map_pack"},
                                         MarkerCase{eMOD_TYPE_MOD, "hl2.mod"},
                                         MarkerCase{eMOD_TYPE_BUNDLE, "hl2.bundle"},
                                         MarkerCase{eMOD_TYPE_ARCHIVE_PACK, nullptr},
                                         MarkerCase{eMOD_TYPE_GOLDSRC_MOD, "hl2.HL1_MOD"}, MarkerCase{7, nullptr},
                                         MarkerCase{-1, nullptr}),
                         [](const testing::TestParamInfo<MarkerCase>& param) {
                             // googletest needs a unique name for each case. Four cases have no
                             // marker and share "none", so the index is passed along to tell them
                             // apart.
                             return ParamName(param.index, param.param.markerName ? param.param.markerName : "none");
                         });

TEST(InstallMarkerAgain, LeavesOneEmptyMarker)
{
    ScratchFolder archiveFolder("again");
    // A marker with content is there first, so the writer must empty an existing file, not just
    // leave it.
    WriteTextFile(archiveFolder / "Corvan\\hl.HL1_MOD", "left over");
    WriteInstallMarker(archiveFolder.Path().c_str(), "hl", eMOD_TYPE_GOLDSRC_MOD);
    WriteInstallMarker(archiveFolder.Path().c_str(), "hl", eMOD_TYPE_GOLDSRC_MOD);
    EXPECT_EQ(std::vector<std::string>{"hl.HL1_MOD"}, FilesIn(archiveFolder / "Corvan"));
    EXPECT_EQ("", ReadFileBytes(archiveFolder / "Corvan\\hl.HL1_MOD"));
}

TEST(InstallMarkerGameName, ThatLeavesTheMarkerFolderWritesNothing)
{
    ScratchFolder archiveFolder("escape");
    // From the Corvan folder "..\\..\\x" climbs to the folder that holds the archive folder, which
    // is why x.bundle is looked for there below. The cast gives the braced list one element type;
    // a bare nullptr would not compile.
    for (const char* game : {"..\\..\\x", "a/b", "C:x", static_cast<const char*>(nullptr)})
        WriteInstallMarker(archiveFolder.Path().c_str(), game, eMOD_TYPE_BUNDLE);
    WriteInstallMarker(nullptr, "hl2", eMOD_TYPE_BUNDLE);
    EXPECT_TRUE(FilesIn(archiveFolder.Path()).empty());
    EXPECT_FALSE(PathExists(TestRunFolder() + "\\x.bundle"));
}

class GameRootFolder : public testing::Test {
protected:
    ScratchFolder mFolder{"steam"};
    // Built from the path of mFolder, so it must stay declared after it.
    SteamSandbox mSteam{mFolder.Path()};
};

TEST_F(GameRootFolder, HoldsTheGamesContentFolder)
{
    // Both sides are lowered because Windows paths ignore letter case.
    EXPECT_EQ(Lower(SteamSandbox::GameFolder(mSteam.Root(), "Half-Life 2")),
              Lower(TakeText(GetGameRootFolder("hl2", "gordon"))));
    EXPECT_EQ(Lower(SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life")),
              Lower(TakeText(GetGameRootFolder("hl", "common"))));
}

TEST_F(GameRootFolder, IsNullWithoutMapsFolderOrArguments)
{
    // TakeText shows a null result as "<null>", which keeps it apart from an empty path.
    EXPECT_EQ("<null>", TakeText(GetGameRootFolder("hl2ep2", "gordon")));
    EXPECT_EQ("<null>", TakeText(GetGameRootFolder("", "gordon")));
    EXPECT_EQ("<null>", TakeText(GetGameRootFolder(nullptr, "gordon")));
    EXPECT_EQ("<null>", TakeText(GetGameRootFolder("hl2", nullptr)));
}

} // namespace
