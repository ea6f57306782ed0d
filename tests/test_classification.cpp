// What an archive is: the properties worked out from real archives (made by
// Info-ZIP, the fastest real tool here) and the exported classification.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "Cor7zArchive.h"
#include "InstallLogFile.h"
#include "TestFiles.h"
#include "TestText.h"
#include "corworks.h"

namespace {

struct PropertiesCase {
    const char* fileName;
    std::vector<const char*> files;
    int recordedType;
    int modType;
    int installAsType;
    bool properBundle;
    const char* bundleRoot;
    const char* game;
    const char* localization;
};

void PrintTo(const PropertiesCase& c, std::ostream* out)
{
    *out << c.fileName;
}

std::vector<FixtureItem> Files(const std::vector<const char*>& paths)
{
    std::vector<FixtureItem> items;
    for (const char* path : paths)
        items.push_back(FixtureFile(path));
    return items;
}

class ArchiveProperties : public testing::TestWithParam<PropertiesCase> {
protected:
    ScratchFolder folder{"properties"};
};

TEST_P(ArchiveProperties, AreWorkedOutFromListingAndName)
{
    const PropertiesCase& c = GetParam();
    const std::string path = folder / c.fileName;
    ASSERT_EQ(0, MakeFixtureArchive(path, "infozip", Files(c.files)));
    const Cor7zArchive archive(path.c_str());
    ASSERT_FALSE(archive.GetAllEntries().empty());

    const CorArchiveProperties& properties = *archive.GetArchiveProperties();
    EXPECT_EQ(c.recordedType, properties.modType);
    EXPECT_EQ(c.modType, archive.GetModType());
    EXPECT_EQ(c.installAsType, archive.GetInstallAsType());
    EXPECT_EQ(c.properBundle, archive.IsProperBundle());
    EXPECT_EQ(c.bundleRoot, properties.bundleRoot);
    EXPECT_EQ(c.game, archive.GetGameName());
    EXPECT_EQ(c.localization, archive.GetLocalizationFileName());
    EXPECT_EQ(nullptr, properties.markerEntry);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ArchiveProperties,
    testing::Values(
        PropertiesCase{"of-mymod.zip", {"mymod\\gameinfo.txt", "mymod\\maps\\a.bsp"}, 3, 3, 3, true, "mymod", "of", ""},
        PropertiesCase{"hl2-ep2-citadel.zip", {"maps\\a.bsp", "materials\\x.vmt"}, 4, 4, 3, true, "", "hl2ep2", ""},
        PropertiesCase{"HL2-citadel.zip", {"a\\maps\\x.bsp", "b\\materials\\y.vmt"}, 4, 4, 4, false, "b", "", ""},
        PropertiesCase{"portalstuff.zip", {"x.bsp"}, 4, 4, 3, false, "", "portal", ""},
        PropertiesCase{"op-stuff.zip", {"a\\maps\\b\\maps\\x.bsp", "readme.txt"}, 4, 4, 4, true, "a\\maps\\b", "of", ""},
        PropertiesCase{"hl2ep2-x.zip", {"maps\\graphs\\x.ain", "maps\\x.bsp"}, 4, 4, 4, true, "", "", ""},
        // Node graphs sit in maps\graphs of the same content folder.
        PropertiesCase{"of-graphs.zip",
                       {"pack\\maps\\graphs\\dm_x.ain", "pack\\maps\\dm_x.bsp", "pack\\materials\\x\\wall.vmt"},
                       4, 4, 4, true, "pack", "of", ""},
        PropertiesCase{"pack.zip", {"readme.txt", "one.zip", "two.7z"}, 5, 5, 5, false, "", "", ""},
        PropertiesCase{"notes.zip", {"readme.txt"}, 5, 5, 5, false, "", "", ""},
        PropertiesCase{"mixed.zip", {"a.bsp", "b.zip"}, 4, 4, 4, false, "", "", ""},
        PropertiesCase{"hl1-x.zip", {"liblist.gam", "maps\\a.bsp"}, 6, 6, 6, true, "", "hl", ""},
        PropertiesCase{"x.zip", {"liblist.gam", "maps\\a.bsp"}, 6, 4, 4, true, "", "", ""},
        PropertiesCase{"prtl2-mod.zip", {"mymod\\resource\\gameui_english.txt", "mymod\\resource\\mymod_english.txt",
                                         "mymod\\gameinfo.txt"},
                       3, 3, 3, false, "", "portal2", "mymod_english.txt"}),
    [](const testing::TestParamInfo<PropertiesCase>& param) { return ParamName(param.index, param.param.fileName); });

struct MarkerEntryCase {
    const char* fileName;
    std::vector<const char*> files;
    const char* markerEntry; // null: no single marker entry
    int modType;
    int installAsType;
    const char* game;
};

class MarkerEntry : public testing::TestWithParam<MarkerEntryCase> {
protected:
    ScratchFolder folder{"marker-entries"};
};

TEST_P(MarkerEntry, DecidesTypeAndGameWhenItIsTheOnlyOne)
{
    const MarkerEntryCase& c = GetParam();
    const std::string path = folder / c.fileName;
    ASSERT_EQ(0, MakeFixtureArchive(path, "infozip", Files(c.files)));
    const Cor7zArchive archive(path.c_str());

    const Cor7zArchiveEntry* marker = archive.GetArchiveProperties()->markerEntry;
    EXPECT_STREQ(c.markerEntry, marker ? marker->GetPath() : nullptr);
    EXPECT_EQ(c.modType, archive.GetModType());
    EXPECT_EQ(c.installAsType, archive.GetInstallAsType());
    EXPECT_EQ(c.game, archive.GetGameName());
}

INSTANTIATE_TEST_SUITE_P(
    Archives, MarkerEntry,
    testing::Values(
        // liblist.gam would make a GoldSrc mod: the marker entry decides alone.
        MarkerEntryCase{"hl2-pack.zip", {"Corvan\\portal2.mod", "maps\\a.bsp", "liblist.gam"}, "corvan\\portal2.mod",
                        eMOD_TYPE_MOD, eMOD_TYPE_MOD, "portal2"},
        // A marker without a readable game leaves the name to the file-name prefix.
        MarkerEntryCase{"hl2-bundle.zip", {"Corvan\\.Bundle", "maps\\a.bsp"}, "corvan\\.bundle", eMOD_TYPE_BUNDLE,
                        eMOD_TYPE_MOD, "hl2"},
        MarkerEntryCase{"of-two.zip", {"Corvan\\a.mod", "Corvan\\b.bundle", "gameinfo.txt"}, nullptr, eMOD_TYPE_MOD,
                        eMOD_TYPE_MOD, "of"}),
    [](const testing::TestParamInfo<MarkerEntryCase>& param) { return ParamName(param.index, param.param.fileName); });

class MarkerArchive : public testing::Test {
protected:
    // The classification of an archive holding the given files.
    int TypeOf(const std::string& fileName, const std::vector<const char*>& files)
    {
        const std::string path = folder / fileName;
        EXPECT_EQ(0, MakeFixtureArchive(path, "infozip", Files(files)));
        return GetArchiveType(path.c_str());
    }

    ScratchFolder folder{"markers"};
};

struct ArchiveTypeCase {
    const char* fileName;
    std::vector<const char*> files;
    int type;
};

class ArchiveType : public MarkerArchive, public testing::WithParamInterface<ArchiveTypeCase> {};

TEST_P(ArchiveType, ComesFromTheMarkerOrTheContent)
{
    EXPECT_EQ(GetParam().type, TypeOf(GetParam().fileName, GetParam().files));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ArchiveType,
    testing::Values(ArchiveTypeCase{"map-pack.zip", {"Corvan\\hl2.map_pack", "maps\\a.bsp"}, eMOD_TYPE_MAP_PACK},
                    ArchiveTypeCase{"mod.zip", {"Corvan\\x.mod"}, eMOD_TYPE_MOD},
                    ArchiveTypeCase{"two-markers.zip", {"Corvan\\a.mod", "Corvan\\b.mod", "gameinfo.txt"},
                                    eMOD_TYPE_NONE},
                    // entry paths are lower case
                    ArchiveTypeCase{"upper-case-suffix.zip", {"Corvan\\hl.HL1_MOD"}, eMOD_TYPE_NONE},
                    ArchiveTypeCase{"goldsrc.zip", {"mod\\liblist.gam", "mod\\maps\\a.bsp"}, eMOD_TYPE_GOLDSRC_MOD},
                    ArchiveTypeCase{"archives.zip", {"one.7z", "two.rar"}, eMOD_TYPE_ARCHIVE_PACK},
                    // a marker counts only at the top level
                    ArchiveTypeCase{"nested-marker.zip", {"sub\\corvan\\x.mod", "a.bsp"}, eMOD_TYPE_BUNDLE}),
    [](const testing::TestParamInfo<ArchiveTypeCase>& param) { return ParamName(param.index, param.param.fileName); });

TEST_F(MarkerArchive, NoArchiveHasNoType)
{
    WriteTextFile(folder / "broken.zip", "no archive");
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveType((folder / "broken.zip").c_str()));
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveType((folder / "missing.zip").c_str()));
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveType(""));
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveType(nullptr));
}

// Downloads are often named with URL escapes; only what cmd would expand is refused.
TEST_F(MarkerArchive, PercentNamesAreListedUnlessCmdWouldExpandThem)
{
    InstallLogFile log(folder / "install.log");
    EXPECT_EQ(eMOD_TYPE_MOD, TypeOf("my%20map.zip", {"Corvan\\x.mod"}));
    EXPECT_NE(std::string::npos, log.Text().find("7zr.exe\" l \"-p\" -y \"" + (folder / "my%20map.zip") + "\""));

    const std::string expanding = folder / "100%TEMP%.zip";
    ASSERT_EQ(0, MakeFixtureArchive(folder / "plain.zip", "infozip", Files({"Corvan\\x.mod"})));
    ASSERT_TRUE(CopyFileA((folder / "plain.zip").c_str(), expanding.c_str(), TRUE));
    const std::string before = log.Text();
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveType(expanding.c_str()));
    Cor7zArchive archive(expanding.c_str());
    EXPECT_EQ(-1, archive.FillListOfEntries());
    EXPECT_EQ(before, log.Text()); // nothing run
}

struct MarkerPathCase {
    const char* path;
    int type;
    const char* name;
};

class ArchiveTypeFromPath : public testing::TestWithParam<MarkerPathCase> {};

TEST_P(ArchiveTypeFromPath, ReadsSuffixAndName)
{
    const MarkerPathCase& c = GetParam();
    char* name = reinterpret_cast<char*>(1);
    EXPECT_EQ(c.type, GetArchiveTypeFromPath(c.path, &name));
    ASSERT_NE(nullptr, name);
    EXPECT_STREQ(c.name, name);
    FreeCorInstalledFile(reinterpret_cast<void**>(&name));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ArchiveTypeFromPath,
    testing::Values(MarkerPathCase{"hl2.bundle", eMOD_TYPE_BUNDLE, "hl2"},
                    MarkerPathCase{"C:\\x\\portal2.mod", eMOD_TYPE_MOD, "portal2"},
                    MarkerPathCase{"C:\\data\\alice\\x.7z\\Corvan\\hl2.bundle", eMOD_TYPE_BUNDLE, "hl2"},
                    MarkerPathCase{"hl2.map_pack", eMOD_TYPE_MAP_PACK, "hl2"},
                    MarkerPathCase{"of.map", eMOD_TYPE_MAP, "of"},
                    MarkerPathCase{"C:\\i\\hl.HL1_MOD", eMOD_TYPE_GOLDSRC_MOD, "hl"},
                    MarkerPathCase{"hl2-ep2-citadel.zip", eMOD_TYPE_NONE, "hl2ep2"},
                    MarkerPathCase{"my-prtl-map.zip", eMOD_TYPE_NONE, "portal"},
                    MarkerPathCase{"C:\\op-maps\\x.zip", eMOD_TYPE_NONE, "of"},
                    MarkerPathCase{"portalstuff.zip", eMOD_TYPE_NONE, ""},
                    MarkerPathCase{"citadel.zip", eMOD_TYPE_NONE, ""}),
    [](const testing::TestParamInfo<MarkerPathCase>& param) { return ParamName(param.index, param.param.path); });

TEST(ArchiveTypeFromPathArguments, NullsGiveZeroAndStoreNothing)
{
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveTypeFromPath("hl2.bundle", nullptr));
    char* name = reinterpret_cast<char*>(1);
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveTypeFromPath(nullptr, &name));
    EXPECT_EQ(reinterpret_cast<char*>(1), name);
}

} // namespace
