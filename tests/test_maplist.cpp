// The map list of an installation, and plays and ratings written into its
// record file.
#include <gtest/gtest.h>
#include <windows.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "TestFiles.h"
#include "TestText.h"
#include "corworks.h"

namespace {

// Both constants are folder names on the way to the record file, so the path that SetUp builds and
// the arguments of the library calls must keep using the same two.
const char* const kUser = "gordon";
const char* const kInstalled = "mymod.zip";

// What a front end sees of one map, taken back from the library's array.
struct Map {
    std::string name; // "<null>" for a null mapName
    std::string played;
    // The list carries only the low byte of a stored rating, so a negative one comes back
    // positive: -1 is seen here as 255.
    int rating;
};

// Reads the map list and releases it as a front end must: every mapName,
// then the array.
std::vector<Map> ListMaps(int expectedCount)
{
    InstalledMapRecord* maps = nullptr;
    const int count = GetListOfMapsForArchive(kUser, kInstalled, &maps);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    // A wrong count therefore doesn't stop the test, and callers assert the size again before they
    // index the result.
    EXPECT_EQ(expectedCount, count);
    std::vector<Map> listed;
    if (!maps)
        return listed;
    for (int i = 0; i < count; ++i) {
        const InstalledMapRecord& map = maps[i];
        // A date such as "2026-12-14 15:07" fills 16 characters, so index 16 must hold the
        // terminator, or the copy below would read past the date.
        EXPECT_EQ('\0', map.playedDate[16]);
        // Name and date are copied into strings of their own here, because the next call releases
        // the library's name.
        listed.push_back({map.mapName ? map.mapName : "<null>", map.playedDate, map.rating});
        FreeCorInstalledFile(reinterpret_cast<void**>(&maps[i].mapName));
    }
    // The array goes last: the mapName pointers live in it, and the loop passes their addresses to
    // be freed.
    FreeCorInstalledFile(reinterpret_cast<void**>(&maps));
    return listed;
}

class MapRecords : public testing::Test {
protected:
    // Starts each test without a record file, even when an earlier run was cut off before
    // TearDown. The tests of a missing file depend on this.
    void SetUp() override
    {
        mArchiveFolder = TestRunFolder() + "\\appdata\\Corvan\\Installed\\" + kUser + "\\" + kInstalled;
        RemoveTree(mArchiveFolder);
    }
    void TearDown() override { RemoveTree(mArchiveFolder); }

    std::string RecordFile() const { return mArchiveFolder + "\\Files"; }
    void WriteRecords(const std::string& bytes) const { WriteTextFile(RecordFile(), bytes); }

    std::string mArchiveFolder;
};

// The folder's own record comes first, then the maps. "adm_x.bsp" ends in "dm_x.bsp", so a lookup
// that compared only the end of the path would change the wrong record as well.
const std::string kInstallation =
    RecordBytes("C:\\g\\mymod") + RecordBytes("C:\\g\\mymod\\maps\\dm_x.bsp") + RecordBytes("C:\\g\\mymod\\maps\\adm_x.bsp");

// This list includes the record of the target folder, so two maps give three entries and the maps
// start at index 1. A record never played shows 16 blanks as its date, not an empty string.
TEST_F(MapRecords, ListsEveryRecordOfAnInstallation)
{
    WriteRecords(kInstallation);
    const std::vector<Map> maps = ListMaps(3);
    ASSERT_EQ(3u, maps.size());
    EXPECT_EQ("mymod", maps[0].name);
    EXPECT_EQ("dm_x.bsp", maps[1].name);
    EXPECT_EQ("adm_x.bsp", maps[2].name);
    for (const Map& map : maps) {
        EXPECT_EQ(std::string(16, ' '), map.played);
        EXPECT_EQ(0, map.rating);
    }
}

TEST_F(MapRecords, ReadsNamesDatesAndRatingsAsStored)
{
    // Odd values are taken as far as they can be read: " -3x" gives -3, which as one byte is 256 -
    // 3 = 253, and "1000" gives 232. A path that ends in a backslash has an empty name, while an
    // empty path has a null one.
    WriteRecords(RecordBytes("") + RecordBytes("dm_y.bsp", "2026-12-14 15:07", " -3x") + RecordBytes("C:\\g\\", "2026", "1000"));
    const std::vector<Map> maps = ListMaps(3);
    ASSERT_EQ(3u, maps.size());
    EXPECT_EQ("<null>", maps[0].name) << "an installation without target folder";
    EXPECT_EQ("dm_y.bsp", maps[1].name);
    EXPECT_EQ("2026-12-14 15:07", maps[1].played);
    EXPECT_EQ(253, maps[1].rating);
    EXPECT_EQ("", maps[2].name);
    EXPECT_EQ("2026", maps[2].played);
    EXPECT_EQ(1000 % 256, maps[2].rating);
}

TEST_F(MapRecords, NoWholeRecordListsNothing)
{
    // Starts as a non-null value that is never dereferenced, so that finding nullptr afterwards
    // proves the call itself wrote it.
    InstalledMapRecord* maps = reinterpret_cast<InstalledMapRecord*>(1);
    EXPECT_EQ(0, GetListOfMapsForArchive(kUser, kInstalled, &maps)) << "no record file";
    EXPECT_EQ(nullptr, maps);
    // Path, date and rating alone are not yet a whole record, so these three lines count as none.
    WriteRecords("C:\\g\\mymod\r\n" + kNeverPlayed + "\r\n0\r\n");
    EXPECT_EQ(0, GetListOfMapsForArchive(kUser, kInstalled, &maps));
    EXPECT_EQ(nullptr, maps);
    // An installed name of ".." is answered like an installation without records, with 0; only the
    // null arguments below give -1.
    EXPECT_EQ(0, GetListOfMapsForArchive(kUser, "..", &maps));
    EXPECT_EQ(-1, GetListOfMapsForArchive(kUser, nullptr, &maps));
    EXPECT_EQ(-1, GetListOfMapsForArchive(kUser, kInstalled, nullptr));
}

// Both map lists read through the one record reader: a path line longer
// than the old 260-character line buffer, and a partial record after the
// last whole one, are read alike by both.
TEST_F(MapRecords, BothMapListsReadLongLinesWholeAndIgnoreAPartialRecord)
{
    // 16 characters of folders, 280 of name and 4 of extension make a path of 300.
    const std::string longPath = "C:\\g\\mymod\\maps\\" + std::string(280, 'l') + ".bsp";
    WriteRecords(RecordBytes("C:\\g\\mymod") + RecordBytes(longPath, kNeverPlayed, "7") +
                 RecordBytes("C:\\g\\mymod\\maps\\dm_x.bsp", "2026-12-14 15:07", "300") + "C:\\g\\cut.bsp\r\n");
    const std::vector<Map> maps = ListMaps(3);
    ASSERT_EQ(3u, maps.size());
    EXPECT_EQ(std::string(280, 'l') + ".bsp", maps[1].name);
    EXPECT_EQ(7, maps[1].rating);
    EXPECT_EQ("dm_x.bsp", maps[2].name);

    CorList* listed = nullptr;
    // CorListMaps leaves out the folder's record, which the older list includes. The same file
    // therefore gives two entries here instead of three, and the long path moves from index 1 to
    // index 0.
    ASSERT_EQ(COR_OK, CorListMaps(kUser, kInstalled, &listed));
    ASSERT_EQ(2, CorListCount(listed));
    EXPECT_EQ(longPath, CorListText(listed, 0, COR_MAP_PATH));
    EXPECT_EQ(7, CorListNumber(listed, 0, COR_MAP_RATING));
    // Wrapped in std::string so that EXPECT_EQ compares the text; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(std::string("dm_x.bsp"), CorListText(listed, 1, COR_MAP_NAME));
    EXPECT_EQ(std::string("2026-12-14 15:07"), CorListText(listed, 1, COR_MAP_PLAYED));
    // The stored 300 is cut to one byte here too: 300 - 256 = 44.
    EXPECT_EQ(44, CorListNumber(listed, 1, COR_MAP_RATING));
    CorFreeList(listed);
}

TEST_F(MapRecords, APlayIsDatedInTheRecordOfThatMapOnly)
{
    WriteRecords(kInstallation);
    // The setters take the installation first and the user last, while the list functions take the
    // user first. All are plain strings, so the compiler won't notice a swap.
    EXPECT_EQ(0, SetMapAsPlayed(kInstalled, "dm_x.bsp", kUser));

    const std::vector<Map> maps = ListMaps(3);
    ASSERT_EQ(3u, maps.size());
    EXPECT_EQ(std::string(16, ' '), maps[0].played);
    // The date comes from the clock and can't be known beforehand. Its shape is checked first,
    // then the date itself goes into the expected file, which proves that no other byte changed.
    const std::string date = maps[1].played;
    EXPECT_TRUE(std::regex_match(date, std::regex("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}"))) << date;
    EXPECT_EQ(std::string(16, ' '), maps[2].played) << "adm_x.bsp is another map";
    EXPECT_EQ(RecordBytes("C:\\g\\mymod") + RecordBytes("C:\\g\\mymod\\maps\\dm_x.bsp", date) +
                  RecordBytes("C:\\g\\mymod\\maps\\adm_x.bsp"),
              ReadFileBytes(RecordFile()));
}

// A map text names the map whose file name it is, with or without ".bsp", in
// any letter case; never a map whose name merely holds it, nor the folder.
TEST_F(MapRecords, AMapTextChangesOneMap)
{
    const std::string folder = "C:\\g\\crossfire1";
    // Each path is a near miss for some text below: "crossfire10" begins with "crossfire1",
    // "Crossfire19.BSP" differs in case in both name and extension, and the last has "dm_x.bsp"
    // inside a folder name only.
    const std::vector<std::string> maps = {"C:\\g\\crossfire1\\maps\\crossfire1.bsp",
                                           "C:\\g\\crossfire1\\maps\\crossfire10.bsp",
                                           "C:\\g\\crossfire1\\maps\\Crossfire19.BSP",
                                           "C:\\g\\dm_x.bsp_parts\\maps\\c.bsp"};
    std::string records = RecordBytes(folder);
    for (const std::string& map : maps)
        records += RecordBytes(map);
    struct Case {
        const char* mapText;
        int changed; // index into maps, -1 for none
    };
    for (const Case& c : {Case{"crossfire1", 0}, Case{"CROSSFIRE1.bsp", 0}, Case{"crossfire19", 2},
                          Case{"crossfire19.bsp", 2}, Case{"c", 3}, Case{"crossfire", -1}, Case{"rossfire1", -1},
                          Case{"", -1}, Case{".", -1}, Case{".bsp", -1}, Case{"maps\\c.bsp", -1},
                          Case{"dm_x.bsp", -1}}) {
        SCOPED_TRACE(c.mapText);
        // Written afresh for each case, so that a rating set by one case can't show up in the
        // next.
        WriteRecords(records);
        // The result is 0 even when no map matches, so only the comparison of the file below tells
        // a hit from a miss.
        EXPECT_EQ(0, SetRatingForMap(kInstalled, c.mapText, kUser, 5));
        std::string expected = RecordBytes(folder);
        // With changed at -1 no index is equal to it, and every map is expected to keep its "0".
        // The cast to int keeps that comparison signed.
        for (size_t i = 0; i < maps.size(); ++i)
            expected += RecordBytes(maps[i], kNeverPlayed, static_cast<int>(i) == c.changed ? "5" : "0");
        EXPECT_EQ(expected, ReadFileBytes(RecordFile()));
    }
}

struct RatingCase {
    int rating;
    const char* stored;
    int listed;
};

class Ratings : public MapRecords, public testing::WithParamInterface<RatingCase> {};

// The file keeps the full number and only the list shortens it: 300 is stored as "300" but listed
// as 44.
TEST_P(Ratings, AreStoredInDecimalAndListedAsOneByte)
{
    WriteRecords(kInstallation);
    ASSERT_EQ(0, SetRatingForMap(kInstalled, "adm_x.bsp", kUser, GetParam().rating));
    EXPECT_EQ(RecordBytes("C:\\g\\mymod") + RecordBytes("C:\\g\\mymod\\maps\\dm_x.bsp") +
                  RecordBytes("C:\\g\\mymod\\maps\\adm_x.bsp", kNeverPlayed, GetParam().stored),
              ReadFileBytes(RecordFile()));
    const std::vector<Map> maps = ListMaps(3);
    ASSERT_EQ(3u, maps.size());
    EXPECT_EQ(GetParam().listed, maps[2].rating);
}

INSTANTIATE_TEST_SUITE_P(Values, Ratings,
                         testing::Values(RatingCase{4, "4", 4}, RatingCase{300, "300", 44}, RatingCase{-1, "-1", 255}));

// A rewrite changes the bytes of the lines it replaces and no others: lines
// the line reader cannot take (260 characters or more, CR-only breaks, NULs)
// and lines after the last whole record stay as they were.
struct RewriteCase {
    const char* name;
    // Where before and after are equal, the rewrite must find no record of dm_x.bsp and still
    // return 0.
    std::string before;
    std::string after;
};

class RecordRewrites : public MapRecords, public testing::WithParamInterface<RewriteCase> {};

TEST_P(RecordRewrites, KeepEveryByteTheyDoNotChange)
{
    WriteRecords(GetParam().before);
    EXPECT_EQ(0, SetRatingForMap(kInstalled, "dm_x.bsp", kUser, 3));
    EXPECT_EQ(GetParam().after, ReadFileBytes(RecordFile()));
    // The new content is written to this second file beside the record file; none may be left
    // behind after a rewrite.
    EXPECT_FALSE(PathExists(RecordFile() + ".new"));
}

const std::string kLongPath = "C:\\g\\mymod\\maps\\" + std::string(290, 'l') + ".bsp";
const std::string kHugePath = "C:\\g\\" + std::string(10 * 1024 * 1024, 'h');

// "LongFirstLine" holds no dm_x.bsp, and "CarriageReturnsOnly" has no CR LF to end a line, so both
// stay unchanged. "NulInAPath" passes its length of 17, since a string built from the bare literal
// would end at the NUL after 6 characters.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordRewrites,
    testing::Values(
        RewriteCase{"TailAfterLastRecord",
                    RecordBytes("C:\\g\\mymod") + RecordBytes("C:\\g\\mymod\\maps\\dm_x.bsp") + "tail\r\n",
                    RecordBytes("C:\\g\\mymod") + RecordBytes("C:\\g\\mymod\\maps\\dm_x.bsp", kNeverPlayed, "3") + "tail\r\n"},
        RewriteCase{"LongLineInTheSecondRecord",
                    RecordBytes("C:\\g\\mymod") + RecordBytes(kLongPath) + RecordBytes("C:\\g\\maps\\dm_x.bsp"),
                    RecordBytes("C:\\g\\mymod") + RecordBytes(kLongPath) + RecordBytes("C:\\g\\maps\\dm_x.bsp", kNeverPlayed, "3")},
        RewriteCase{"LongFirstLine", RecordBytes(kLongPath) + RecordBytes("C:\\g\\dm_y.bsp"),
                    RecordBytes(kLongPath) + RecordBytes("C:\\g\\dm_y.bsp")},
        RewriteCase{"HugeLine", RecordBytes(kHugePath) + RecordBytes("C:\\g\\dm_x.bsp"),
                    RecordBytes(kHugePath) + RecordBytes("C:\\g\\dm_x.bsp", kNeverPlayed, "3")},
        RewriteCase{"CarriageReturnsOnly", "C:\\g\\dm_x.bsp\r \r0\r\r\r", "C:\\g\\dm_x.bsp\r \r0\r\r\r"},
        RewriteCase{"NulInAPath", RecordBytes("C:\\g\\z") + RecordBytes(std::string("C:\\g\\a\0b\\dm_x.bsp", 17)),
                    RecordBytes("C:\\g\\z") + RecordBytes(std::string("C:\\g\\a\0b\\dm_x.bsp", 17), kNeverPlayed, "3")}),
    [](const testing::TestParamInfo<RewriteCase>& c) { return std::string(c.param.name); });

TEST_F(MapRecords, AMissingRecordFileIsMinusOneAndCreatesNothing)
{
    EXPECT_EQ(-1, SetMapAsPlayed(kInstalled, "dm_x.bsp", kUser));
    EXPECT_EQ(-1, SetRatingForMap(kInstalled, "dm_x.bsp", kUser, 4));
    EXPECT_FALSE(PathExists(mArchiveFolder));

    // From here on the record file exists, so each -1 below comes from the argument and not from a
    // missing file.
    WriteRecords(kInstallation);
    EXPECT_EQ(-1, SetMapAsPlayed(nullptr, "dm_x.bsp", kUser));
    EXPECT_EQ(-1, SetMapAsPlayed(kInstalled, nullptr, kUser));
    EXPECT_EQ(-1, SetRatingForMap(kInstalled, nullptr, kUser, 4));
    EXPECT_EQ(-1, SetRatingForMap(kInstalled, "dm_x.bsp", "..", 4));
    EXPECT_EQ(kInstallation, ReadFileBytes(RecordFile()));
}

// A reader that holds the record file open for a moment (another process
// listing the maps, a scanner; under Wine also a process that has just
// ended) delays a rating; it does not lose it.
TEST_F(MapRecords, ARatingWaitsForAReaderToLetGo)
{
    WriteRecords(kInstallation);
    // Without FILE_SHARE_DELETE, Windows lets others read and write the file but not delete,
    // rename or replace it while this handle is open.
    const HANDLE reader = CreateFileA(RecordFile().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader);
    std::thread letGo([reader] {
        Sleep(150);
        CloseHandle(reader);
    });
    // The result is kept and checked only after the join: leaving the test with the thread still
    // joinable would end the whole program through std::terminate.
    const int rated = SetRatingForMap(kInstalled, "dm_x.bsp", kUser, 9);
    letGo.join();
    EXPECT_EQ(0, rated);
    EXPECT_EQ(9, ListMaps(3)[1].rating);
}

TEST_F(MapRecords, AFailedRewriteLeavesTheRecordFileAsItWas)
{
    WriteRecords(kInstallation);
    // A folder where the new content would be written makes the write fail.
    CreateFolder(RecordFile() + ".new");
    // -2 tells a failed write from the -1 of a missing record file or a bad argument. The blocking
    // folder lies inside the archive folder, so TearDown removes it too.
    EXPECT_EQ(-2, SetRatingForMap(kInstalled, "dm_x.bsp", kUser, 4));
    EXPECT_EQ(kInstallation, ReadFileBytes(RecordFile()));
}

} // namespace
