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
        PropertiesCase{"hl2ep2-x.zip", {"maps\\graphs\\x.ain", "maps\\x.bsp"}, 4, 4, 4, false, "", "", ""},
        PropertiesCase{"pack.zip", {"readme.txt", "one.zip", "two.7z"}, 5, 5, 5, false, "", "", ""},
        PropertiesCase{"notes.zip", {"readme.txt"}, 5, 5, 5, false, "", "", ""},
        PropertiesCase{"mixed.zip", {"a.bsp", "b.zip"}, 4, 4, 4, false, "", "", ""},
        PropertiesCase{"hl1-x.zip", {"liblist.gam", "maps\\a.bsp"}, 6, 6, 6, true, "", "hl", ""},
        PropertiesCase{"x.zip", {"liblist.gam", "maps\\a.bsp"}, 6, 4, 4, true, "", "", ""},
        PropertiesCase{"prtl2-mod.zip", {"mymod\\resource\\gameui_english.txt", "mymod\\resource\\mymod_english.txt",
                                         "mymod\\gameinfo.txt"},
                       3, 3, 3, false, "", "portal2", "mymod_english.txt"}));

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

TEST_F(MarkerArchive, SingleMarkerEntryDecidesTypeAndGame)
{
    const std::string path = folder / "hl2-pack.zip";
    // liblist.gam would make a GoldSrc mod: the marker entry decides alone.
    ASSERT_EQ(0, MakeFixtureArchive(path, "infozip", Files({"Corvan\\portal2.mod", "maps\\a.bsp", "liblist.gam"})));
    const Cor7zArchive archive(path.c_str());
    ASSERT_NE(nullptr, archive.GetArchiveProperties()->markerEntry);
    EXPECT_STREQ("corvan\\portal2.mod", archive.GetArchiveProperties()->markerEntry->GetPath());
    EXPECT_EQ(3, archive.GetModType());
    EXPECT_EQ("portal2", archive.GetGameName());

    // A marker without a readable game leaves the name to the file-name prefix.
    const std::string unnamed = folder / "hl2-bundle.zip";
    ASSERT_EQ(0, MakeFixtureArchive(unnamed, "infozip", Files({"Corvan\\.Bundle", "maps\\a.bsp"})));
    const Cor7zArchive bundle(unnamed.c_str());
    EXPECT_EQ(4, bundle.GetModType());
    EXPECT_EQ("hl2", bundle.GetGameName());
    EXPECT_EQ(3, bundle.GetInstallAsType());

    const std::string twoMarkers = folder / "of-two.zip";
    ASSERT_EQ(0, MakeFixtureArchive(twoMarkers, "infozip", Files({"Corvan\\a.mod", "Corvan\\b.bundle", "gameinfo.txt"})));
    const Cor7zArchive two(twoMarkers.c_str());
    EXPECT_EQ(nullptr, two.GetArchiveProperties()->markerEntry);
    EXPECT_EQ(3, two.GetModType());
    EXPECT_EQ("of", two.GetGameName());
}

TEST_F(MarkerArchive, GetArchiveTypeReadsMarkerOrContent)
{
    EXPECT_EQ(2, TypeOf("a.zip", {"Corvan\\hl2.map_pack", "maps\\a.bsp"}));
    EXPECT_EQ(3, TypeOf("b.zip", {"Corvan\\x.mod"}));
    EXPECT_EQ(0, TypeOf("c.zip", {"Corvan\\a.mod", "Corvan\\b.mod", "gameinfo.txt"}));
    EXPECT_EQ(0, TypeOf("d.zip", {"Corvan\\hl.HL1_MOD"})); // entry paths are lower case
    EXPECT_EQ(6, TypeOf("e.zip", {"mod\\liblist.gam", "mod\\maps\\a.bsp"}));
    EXPECT_EQ(5, TypeOf("f.zip", {"one.7z", "two.rar"}));
    EXPECT_EQ(4, TypeOf("g.zip", {"sub\\corvan\\x.mod", "a.bsp"})); // not at the top level

    WriteTextFile(folder / "broken.zip", "no archive");
    EXPECT_EQ(0, GetArchiveType((folder / "broken.zip").c_str()));
    EXPECT_EQ(0, GetArchiveType((folder / "missing.zip").c_str()));
    EXPECT_EQ(0, GetArchiveType(""));
    EXPECT_EQ(0, GetArchiveType(nullptr));
}

// Downloads are often named with URL escapes; only what cmd would expand is refused.
TEST_F(MarkerArchive, PercentNamesAreListedUnlessCmdWouldExpandThem)
{
    InstallLogFile log(folder / "install.log");
    EXPECT_EQ(3, TypeOf("my%20map.zip", {"Corvan\\x.mod"}));
    EXPECT_NE(std::string::npos, log.Text().find("7zr.exe l \"-p\" -y \"" + (folder / "my%20map.zip") + "\""));

    const std::string expanding = folder / "100%TEMP%.zip";
    ASSERT_EQ(0, MakeFixtureArchive(folder / "plain.zip", "infozip", Files({"Corvan\\x.mod"})));
    ASSERT_TRUE(CopyFileA((folder / "plain.zip").c_str(), expanding.c_str(), TRUE));
    const std::string before = log.Text();
    EXPECT_EQ(0, GetArchiveType(expanding.c_str()));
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
    testing::Values(MarkerPathCase{"hl2.bundle", 4, "hl2"}, MarkerPathCase{"C:\\x\\portal2.mod", 3, "portal2"},
                    MarkerPathCase{"C:\\data\\alice\\x.7z\\Corvan\\hl2.bundle", 4, "hl2"},
                    MarkerPathCase{"hl2.map_pack", 2, "hl2"}, MarkerPathCase{"of.map", 1, "of"},
                    MarkerPathCase{"C:\\i\\hl.HL1_MOD", 6, "hl"}, MarkerPathCase{"hl2-ep2-citadel.zip", 0, "hl2ep2"},
                    MarkerPathCase{"my-prtl-map.zip", 0, "portal"}, MarkerPathCase{"C:\\op-maps\\x.zip", 0, "of"},
                    MarkerPathCase{"portalstuff.zip", 0, ""}, MarkerPathCase{"citadel.zip", 0, ""}));

TEST(ArchiveTypeFromPathArguments, NullsGiveZeroAndStoreNothing)
{
    EXPECT_EQ(0, GetArchiveTypeFromPath("hl2.bundle", nullptr));
    char* name = reinterpret_cast<char*>(1);
    EXPECT_EQ(0, GetArchiveTypeFromPath(nullptr, &name));
    EXPECT_EQ(reinterpret_cast<char*>(1), name);
}

} // namespace
