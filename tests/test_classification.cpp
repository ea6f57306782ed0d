// What an archive is: the properties and the classification worked out from
// an archive's entry list and name, in-process, and from the listings of a
// few real archives (made by Info-ZIP, the fastest real tool here), which
// must come out as their entry lists do.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ArchiveAnalysis.h"
#include "ArchiveFixtures.h"
#include "Cor7zArchive.h"
#include "InstallLogFile.h"
#include "TestFiles.h"
#include "TestText.h"
#include "corworks.h"

namespace {

// The entries that 7zr lists for an Info-ZIP archive of these files: each
// folder as an entry of its own before the first file inside it, then the
// files, every path lower-cased.
class EntryList {
public:
    // Walks each path one separator at a time, so "mymod\maps\a.bsp" adds the folders "mymod" and
    // "mymod\maps" and then the file. A folder already seen is not added again, but a file named
    // twice would be.
    explicit EntryList(const std::vector<const char*>& files)
    {
        std::set<std::string> folders;
        for (const std::string file : files) {
            // The search restarts one past the last separator, so every prefix is visited from the
            // outermost folder inwards and parents come before their children. The set holds
            // lower-cased keys: "Corvan" and "corvan" count as one folder, listed in its first
            // spelling.
            for (size_t separator = file.find('\\'); separator != std::string::npos;
                 separator = file.find('\\', separator + 1))
                if (folders.insert(Lower(file.substr(0, separator))).second)
                    Add(file.substr(0, separator), e7Z_ENTRY_FOLDER);
            Add(file, e7Z_ENTRY_FILE);
        }
    }

    const Cor7zEntryList& Entries() const { return mList; }
    // The markerEntry of the result points at an entry owned here, so the result must not be used
    // after this object is gone.
    CorArchiveProperties Analyzed(const char* fileName) const { return AnalyzeArchiveEntries(mList, fileName); }

private:
    void Add(const std::string& path, e7Z_ARCHIVE_ENTRY_TYPE type)
    {
        // Each entry gets its own allocation because mList keeps its address: growing mEntries
        // moves the unique_ptrs, not the entries. The path is handed on in the caller's spelling,
        // with no lower-casing here.
        mEntries.push_back(std::make_unique<Cor7zArchiveEntry>(path.c_str(), type));
        mList.push_back(mEntries.back().get());
    }

    // Owns the entries. mList holds the same entries in the same order as plain pointers, the form
    // the analysis takes, so the two must only grow together, through Add.
    std::vector<std::unique_ptr<Cor7zArchiveEntry>> mEntries;
    Cor7zEntryList mList;
};

std::vector<FixtureItem> Files(const std::vector<const char*>& paths)
{
    std::vector<FixtureItem> items;
    for (const char* path : paths)
        items.push_back(FixtureFile(path));
    return items;
}

// One archive name with its files and everything the analysis should give for them. The three type
// fields differ on purpose: one is stored in the properties, the other two are worked out from
// them.
struct PropertiesCase {
    const char* fileName;
    std::vector<const char*> files;
    // The modType field as the analysis stores it, before ModTypeOf looks at it. With the same two
    // files, x.zip records 6 but ModTypeOf gives 4, while hl1-x.zip keeps its 6 because its name
    // yields the game "hl".
    int recordedType;
    int modType;
    // In these cases a mod type of 4 turns into 3 just where a game is known and bundleRoot is
    // empty: hl2-ep2-citadel.zip does, of-graphs.zip with its root "pack" does not.
    int installAsType;
    // Tells the two meanings of an empty bundleRoot apart: content folders at the top level (true,
    // as in hl2ep2-x.zip) or no content folder at all (false, as in mixed.zip).
    bool properBundle;
    const char* bundleRoot;
    const char* game;
    const char* localization;
};

// gtest finds this by argument-dependent lookup when it reports a failing case; without it the
// struct would be printed as raw bytes.
void PrintTo(const PropertiesCase& c, std::ostream* out)
{
    *out << c.fileName;
}

class ArchiveProperties : public testing::TestWithParam<PropertiesCase> {};

TEST_P(ArchiveProperties, AreWorkedOutFromEntriesAndName)
{
    const PropertiesCase& c = GetParam();
    const EntryList entries(c.files);
    const CorArchiveProperties properties = entries.Analyzed(c.fileName);
    EXPECT_EQ(c.recordedType, properties.modType);
    EXPECT_EQ(c.modType, ModTypeOf(properties));
    EXPECT_EQ(c.installAsType, InstallAsTypeOf(properties));
    EXPECT_EQ(c.properBundle, properties.isProperBundle);
    EXPECT_EQ(c.bundleRoot, properties.bundleRoot);
    EXPECT_EQ(c.game, properties.gameName);
    EXPECT_EQ(c.localization, properties.localizationFileName);
    // No case here has a marker entry, so all the results above come from the content and the file
    // name alone. Markers have their own suite below.
    EXPECT_EQ(nullptr, properties.markerEntry);
}

// Some rows pin down ties. In op-stuff.zip the innermost "maps" sets the root, giving "a\maps\b".
// In HL2-citadel.zip two roots compete, so the bundle is not proper and the later one, "b", is
// kept. In mixed.zip a single map outweighs the nested archive, giving 4 and not 5. The last
// argument builds test names through ParamName, since gtest allows only letters, digits and
// underscores in them and wants them unique.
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

// A mod's files with the localization file that the names alone settle on, and the files that
// still compete for it.
struct LocalizationCase {
    const char* name;
    std::vector<const char*> files;
    const char* picked; // "" for none
    // Left to be told by their text, in listing order.
    std::vector<std::string> candidates = {};
};

void PrintTo(const LocalizationCase& c, std::ostream* out)
{
    *out << c.name;
}

class LocalizationFile : public testing::TestWithParam<LocalizationCase> {};

// Checks two steps that have to agree: the analysis picks a file by name, and
// LocalizationCandidates gives the files whose text must still be read. An empty candidate list
// means that the names settled it or that no file qualifies.
TEST_P(LocalizationFile, IsTheModsOwnFileOfItsResourceFolder)
{
    const EntryList entries(GetParam().files);
    // The archive name is the same in every case, so differences in the outcome can only come from
    // the entries.
    const CorArchiveProperties properties = entries.Analyzed("hl2-mod.zip");
    EXPECT_EQ(GetParam().picked, properties.localizationFileName);
    std::vector<std::string> candidates;
    for (const Cor7zArchiveEntry* candidate : LocalizationCandidates(entries.Entries()))
        candidates.push_back(candidate->GetFileName());
    // Compares whole vectors, so the order counts as well as the content.
    EXPECT_EQ(GetParam().candidates, candidates);
}

// "Named after the mod" means after the folder that holds the resource folder. In the last case
// that folder is "keyed", so mymod_ui_english.txt has no advantage: chat_english.txt drops out as
// a stock file, two files remain, the first is picked and both stay candidates. In
// stock-prefix-in-own-name only one file is left once hl2_english.txt is dropped, so it is picked
// with no candidates.
INSTANTIATE_TEST_SUITE_P(
    Mods, LocalizationFile,
    testing::Values(
        // The SDK's chat file sorts first; the file named after the mod wins.
        LocalizationCase{"sdk-file-first",
                         {"test-lab\\gameinfo.txt", "test-lab\\resource\\chat_english.txt",
                          "test-lab\\resource\\test-lab_english.txt"},
                         "test-lab_english.txt"},
        LocalizationCase{"own-file-first",
                         {"mymod\\resource\\extra_english.txt", "mymod\\resource\\mymod_english.txt"},
                         "mymod_english.txt"},
        // A stock prefix marks a stock file only when the language follows it.
        LocalizationCase{"stock-prefix-in-own-name",
                         {"speedless\\gameinfo.txt", "speedless\\resource\\hl2_english.txt",
                          "speedless\\resource\\hl2_speedless_english.txt"},
                         "hl2_speedless_english.txt"},
        LocalizationCase{"ordinary",
                         {"mymod\\resource\\gameui_english.txt", "mymod\\resource\\mymod_english.txt"},
                         "mymod_english.txt"},
        LocalizationCase{"sdk-files-only",
                         {"x\\resource\\chat_english.txt", "x\\resource\\replay_english.txt",
                          "x\\resource\\youtube_english.txt", "x\\resource\\itemtest_english.txt",
                          "x\\resource\\valve_english.txt"},
                         ""},
        // Only a file directly in a resource folder is read by the game.
        LocalizationCase{"outside-resource",
                         {"x\\materials\\resource_english.txt", "x\\resource\\ui\\x_english.txt"}, ""},
        LocalizationCase{"top-level-resource", {"resource\\own_english.txt", "gameinfo.txt"}, "own_english.txt"},
        // Several of the mod's own, none named after it: the first is taken
        // unless the text of another holds the chapter titles.
        LocalizationCase{"names-leave-it-open",
                         {"keyed\\gameinfo.txt", "keyed\\resource\\aaa_english.txt", "keyed\\resource\\chat_english.txt",
                          "keyed\\resource\\mymod_ui_english.txt"},
                         "aaa_english.txt",
                         {"aaa_english.txt", "mymod_ui_english.txt"}}),
    [](const testing::TestParamInfo<LocalizationCase>& param) { return ParamName(param.index, param.param.name); });

// An archive with marker entries, files such as "portal2.mod" in a top-level Corvan folder, whose
// suffix states the type and whose stem states the game.
struct MarkerEntryCase {
    const char* fileName;
    std::vector<const char*> files;
    const char* markerEntry; // null: no single marker entry
    int modType;
    int installAsType;
    const char* game;
};

class MarkerEntry : public testing::TestWithParam<MarkerEntryCase> {};

TEST_P(MarkerEntry, DecidesTypeAndGameWhenItIsTheOnlyOne)
{
    const MarkerEntryCase& c = GetParam();
    const EntryList entries(c.files);
    const CorArchiveProperties properties = entries.Analyzed(c.fileName);

    // EXPECT_STREQ takes two nulls as equal and a null as different from any text, so one line
    // covers the cases with and without a marker. The path is expected in lower case although the
    // files are given as "Corvan".
    EXPECT_STREQ(c.markerEntry, properties.markerEntry ? properties.markerEntry->GetPath() : nullptr);
    EXPECT_EQ(c.modType, ModTypeOf(properties));
    EXPECT_EQ(c.installAsType, InstallAsTypeOf(properties));
    EXPECT_EQ(c.game, properties.gameName);
}

// In the first case the marker overrules both other sources: "portal2" beats the file-name prefix
// "hl2", and ".mod" beats liblist.gam. With two markers, as in of-two.zip, neither counts:
// gameinfo.txt gives the type and the prefix gives the game.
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

struct ArchiveTypeCase {
    const char* fileName;
    std::vector<const char*> files;
    int type;
};

class ArchiveType : public testing::TestWithParam<ArchiveTypeCase> {};

// ArchiveTypeOf is stricter than ModTypeOf about markers: more than one gives eMOD_TYPE_NONE, even
// beside a gameinfo.txt that would make ModTypeOf answer eMOD_TYPE_MOD.
TEST_P(ArchiveType, ComesFromTheMarkerOrTheContent)
{
    // The properties point into the entry list: it outlives them.
    const EntryList entries(GetParam().files);
    EXPECT_EQ(GetParam().type, ArchiveTypeOf(entries.Analyzed(GetParam().fileName)));
}

// The ".HL1_MOD" suffix is matched in upper case, so an entry, whose path is lower-cased, can
// never carry it; GetArchiveTypeFromPath, which reads the path as given, does accept it. A map
// also outweighs archives lying beside it, as beside.zip shows.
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
                    ArchiveTypeCase{"nested.zip", {"pack.zip", "readme.txt"}, eMOD_TYPE_ARCHIVE_PACK},
                    ArchiveTypeCase{"volumes.zip", {"pack.7z.001", "pack.7z.002"}, eMOD_TYPE_ARCHIVE_PACK},
                    // another ending before ".bsp" still names a map, not an archive or a text
                    ArchiveTypeCase{"cs-first.zip", {"maps\\de_cs-first.zip.bsp"}, eMOD_TYPE_BUNDLE},
                    ArchiveTypeCase{"seven.zip", {"maps\\a.7z.bsp", "readme.txt"}, eMOD_TYPE_BUNDLE},
                    ArchiveTypeCase{"rar.zip", {"maps.rar.bsp"}, eMOD_TYPE_BUNDLE},
                    ArchiveTypeCase{"text.zip", {"maps\\de_x.txt.bsp"}, eMOD_TYPE_BUNDLE},
                    ArchiveTypeCase{"beside.zip", {"pack.zip", "maps\\de_x.zip.bsp"}, eMOD_TYPE_BUNDLE},
                    // a marker counts only at the top level
                    ArchiveTypeCase{"nested-marker.zip", {"sub\\corvan\\x.mod", "a.bsp"}, eMOD_TYPE_BUNDLE}),
    [](const testing::TestParamInfo<ArchiveTypeCase>& param) { return ParamName(param.index, param.param.fileName); });

class MarkerArchive : public testing::Test {
protected:
    // The classification of a real archive holding the given files.
    int TypeOf(const std::string& fileName, const std::vector<const char*>& files)
    {
        const std::string path = folder / fileName;
        // EXPECT and not ASSERT, because gtest's fatal assertions work only in functions that
        // return void. If the archive cannot be made, the failure is recorded and the
        // classification still runs.
        EXPECT_EQ(0, MakeFixtureArchive(path, "infozip", Files(files)));
        return GetArchiveType(path.c_str());
    }

    ScratchFolder folder{"markers"};
};

// End to end: 7zr's listing of a real archive gives the entries the cases
// above stand for, and the export classifies the archive from it.
TEST_F(MarkerArchive, RealArchivesAreAnalysedAsTheirEntryLists)
{
    struct RealCase {
        const char* fileName;
        std::vector<const char*> files;
        int type;
    };
    // The first case has no marker and the second has one, so both outcomes of the marker
    // comparison below are reached. In the second, the marker must also win over gameinfo.txt.
    const RealCase cases[] = {
        {"of-graphs.zip", {"pack\\maps\\graphs\\dm_x.ain", "pack\\maps\\dm_x.bsp", "pack\\materials\\x\\wall.vmt"},
         eMOD_TYPE_BUNDLE},
        {"prtl2-mod.zip", {"mymod\\resource\\mymod_english.txt", "mymod\\gameinfo.txt", "Corvan\\hl2.map_pack"},
         eMOD_TYPE_MAP_PACK},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.fileName);
        // TypeOf also creates the archive on disk, so it has to come before the Cor7zArchive that
        // lists the same path.
        EXPECT_EQ(c.type, TypeOf(c.fileName, c.files));
        const Cor7zArchive archive((folder / c.fileName).c_str());
        const CorArchiveProperties& listed = *archive.GetArchiveProperties();
        const EntryList entries(c.files);
        const CorArchiveProperties expected = entries.Analyzed(c.fileName);
        EXPECT_EQ(expected.modType, listed.modType);
        EXPECT_EQ(expected.isProperBundle, listed.isProperBundle);
        EXPECT_EQ(expected.bundleRoot, listed.bundleRoot);
        EXPECT_EQ(expected.gameName, listed.gameName);
        EXPECT_EQ(expected.localizationFileName, listed.localizationFileName);
        EXPECT_EQ(expected.markerEntryCount, listed.markerEntryCount);
        // Fatal, because the block below checks only the expected marker before it reads both. A
        // mismatch ends the whole test, including the cases still to come.
        ASSERT_EQ(expected.markerEntry != nullptr, listed.markerEntry != nullptr);
        if (expected.markerEntry) {
            // The two markers are different objects from different lists, so their paths are
            // compared and not their addresses.
            EXPECT_STREQ(expected.markerEntry->GetPath(), listed.markerEntry->GetPath());
        }
    }
}

TEST_F(MarkerArchive, NoArchiveHasNoType)
{
    // Four ways to have no archive: a file with other content, a path with no file, an empty path
    // and a null one. All must return eMOD_TYPE_NONE rather than fail in some other way.
    WriteTextFile(folder / "broken.zip", "no archive");
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveType((folder / "broken.zip").c_str()));
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveType((folder / "missing.zip").c_str()));
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveType(""));
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveType(nullptr));
}

// Downloads are often named with URL escapes and worse: 7zr is started
// without cmd, so every percent sign reaches it as written.
TEST_F(MarkerArchive, PercentNamesAreListedAsWritten)
{
    // Opened before the first listing, so that the command line of each one is in the log.
    InstallLogFile log(folder / "install.log");
    EXPECT_EQ(eMOD_TYPE_MOD, TypeOf("my%20map.zip", {"Corvan\\x.mod"}));
    // The type alone shows that 7zr found the file. The log check adds that the name was passed on
    // unchanged, and the newline in the searched text makes the path the end of the command.
    EXPECT_NE(std::string::npos, log.Text().find("7zr.exe\" l -slt -p -y " + (folder / "my%20map.zip") + "\n"));

    // The variable really exists while the archive is listed, so an expansion anywhere on the way
    // would change the name and the search below would miss it.
    SetEnvironmentVariableA("CORTESTVAR", "expanded");
    EXPECT_EQ(eMOD_TYPE_MOD, TypeOf("100%TEMP%%CORTESTVAR%.zip", {"Corvan\\x.mod"}));
    // A null value deletes the variable, so later tests in this process do not see it.
    SetEnvironmentVariableA("CORTESTVAR", nullptr);
    EXPECT_NE(std::string::npos, log.Text().find(" " + (folder / "100%TEMP%%CORTESTVAR%.zip") + "\n"));
}

// A path with the type read from its suffix and the game name read from its stem or its prefix.
// The name is "" and never null when no game is found.
struct MarkerPathCase {
    const char* path;
    int type;
    const char* name;
};

class ArchiveTypeFromPath : public testing::TestWithParam<MarkerPathCase> {};

TEST_P(ArchiveTypeFromPath, ReadsSuffixAndName)
{
    const MarkerPathCase& c = GetParam();
    // Starts as a non-null dummy, since the call must overwrite the pointer whatever it held, even
    // when it has only an empty name to store.
    char* name = reinterpret_cast<char*>(1);
    EXPECT_EQ(c.type, GetArchiveTypeFromPath(c.path, &name));
    ASSERT_NE(nullptr, name);
    EXPECT_STREQ(c.name, name);
    // The name belongs to the caller and goes back through the library's own release function,
    // which takes the address of the pointer.
    FreeCorInstalledFile(reinterpret_cast<void**>(&name));
}

// A game prefix is found anywhere in the path, even in a folder: "C:\op-maps\x.zip" gives "of" and
// "my-prtl-map.zip" gives "portal". It needs its dash here, so portalstuff.zip gives no name,
// although the analysis of an entry list reads "portal" from that same file name.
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

// Both arguments are required. Without a place for the name even "hl2.bundle" gets no type, and
// without a path the caller's pointer keeps its old value.
TEST(ArchiveTypeFromPathArguments, NullsGiveZeroAndStoreNothing)
{
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveTypeFromPath("hl2.bundle", nullptr));
    // Non-null, so that a null written by the call would be noticed as well as a real name.
    char* name = reinterpret_cast<char*>(1);
    EXPECT_EQ(eMOD_TYPE_NONE, GetArchiveTypeFromPath(nullptr, &name));
    EXPECT_EQ(reinterpret_cast<char*>(1), name);
}

} // namespace
