// The record files of the install-data tree, their line lists and the listing
// of a user's installations.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Cor7zArchiveEntry.h"
#include "InstallRecords.h"
#include "ProcessStart.h"
#include "RecordFile.h"
#include "TestFiles.h"
#include "TestText.h"
#include "corworks.h"

namespace {

using Lines = std::vector<std::string>;

// InstallData deletes this whole tree before and after each of its tests, so the path has to stay
// inside the test run's folder. Expected paths below are built as root, user, installed name.
std::string InstallDataRoot()
{
    return TestRunFolder() + "\\appdata\\Corvan\\Installed";
}

// Takes a line list back as values and releases it block by block, as a
// front end must: each string, then the array.
Lines TakeLines(char** lines, int count)
{
    Lines values;
    // A null list gives no values, whatever count says. A test that cares about null against empty
    // has to check the pointer itself before it calls this.
    if (!lines)
        return values;
    // The text is copied before its block is released. The slot's own address is passed, so the
    // release can null the slot, which the next check relies on.
    for (int i = 0; i < count; ++i) {
        values.push_back(lines[i]);
        FreeCorInstalledFile(reinterpret_cast<void**>(&lines[i]));
        EXPECT_EQ(nullptr, lines[i]);
    }
    // This reads one slot past the strings, so the array must have count + 1 slots: a list of 0
    // lines still has its null at index 0. A count of -1 must never come here with a list.
    EXPECT_EQ(nullptr, lines[count]) << "the list ends with a null";
    FreeCorInstalledFile(reinterpret_cast<void**>(&lines));
    EXPECT_EQ(nullptr, lines);
    return values;
}

// A null path becomes the text "<null>", since building a std::string from a null pointer is
// undefined. A failed comparison then shows plainly that no path was given.
std::string TakePath(char* path)
{
    std::string value = path ? path : "<null>";
    FreeCorInstalledFile(reinterpret_cast<void**>(&path));
    return value;
}

// A clean install-data tree for every test.
class InstallData : public testing::Test {
protected:
    // The tree is removed here as well as in TearDown, because a run that was killed leaves its
    // folders behind and they would turn up in the next listing.
    void SetUp() override { RemoveTree(InstallDataRoot()); }
    void TearDown() override { RemoveTree(InstallDataRoot()); }

    static std::string ArchiveFolder(const std::string& user, const std::string& installedName)
    {
        return InstallDataRoot() + "\\" + user + "\\" + installedName;
    }
};

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique in its suite.
struct LinesCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

class LinesInFile : public testing::TestWithParam<LinesCase> {};

TEST_P(LinesInFile, ReadsEveryLineWithoutItsLineBreak)
{
    ScratchFolder folder("lines");
    WriteTextFile(folder / "file.txt", GetParam().bytes);
    char** lines = nullptr;
    const int count = GetLinesInFile((folder / "file.txt").c_str(), &lines);
    // The piece after the last line break counts as a line, even when empty: "a\r\nb\r\n" must
    // give 3, not 2. The count is checked on its own because TakeLines trusts it.
    EXPECT_EQ(static_cast<int>(GetParam().lines.size()), count);
    EXPECT_EQ(GetParam().lines, TakeLines(lines, count));
}

// The longest line a list holds is 259 characters. k259 just fits and the line after it is still
// read; k300 is cut to 259 and ends the list.
const std::string k259(259, 'a');
const std::string k300(300, 'b');

// Lines split at the line feed, and one carriage return before it goes too: "a\rb\r\r\nc\r" gives
// "a\rb\r" and "c\r", whose last return stays because no line feed follows. Three records give 3 *
// 5 + 1 = 16 lines. The literal "\x1A" "b" is in two parts because a hex escape would take the b
// as another digit.
INSTANTIATE_TEST_SUITE_P(
    Files, LinesInFile,
    testing::Values(
        LinesCase{"Empty", "", {""}},
        LinesCase{"NoFinalBreak", "a\r\nb", {"a", "b"}},
        LinesCase{"FinalBreak", "a\r\nb\r\n", {"a", "b", ""}},
        LinesCase{"LoneLineFeeds", "a\nb\n", {"a", "b", ""}},
        LinesCase{"LoneCarriageReturns", "a\rb\r\r\nc\r", {"a\rb\r", "c\r"}},
        // Text mode would end the file at the first 0x1A.
        LinesCase{"Byte0x1AIsData", "a\r\n\x1A" "b\r\nc\x1A\r\n", {"a", "\x1A" "b", "c\x1A", ""}},
        LinesCase{"EmptyLines", "\r\n\r\n", {"", "", ""}},
        LinesCase{"LongestWholeLine", k259 + "\r\nz", {k259, "z"}},
        LinesCase{"OverlongLineEndsTheList", "x\r\ny\r\n" + k300 + "\r\nz\r\n", {"x", "y", std::string(259, 'b')}},
        LinesCase{"OverlongLastLine", std::string(260, 'c'), {std::string(259, 'c')}},
        LinesCase{"InstallationOfThreeRecords",
                  RecordBytes("C:\\g\\x") + RecordBytes("C:\\g\\x\\maps\\a.bsp") + RecordBytes("C:\\g\\x\\maps\\b.bsp"),
                  {"C:\\g\\x", kNeverPlayed, "0", "", "",
                   "C:\\g\\x\\maps\\a.bsp", kNeverPlayed, "0", "", "",
                   "C:\\g\\x\\maps\\b.bsp", kNeverPlayed, "0", "", "", ""}}),
    [](const testing::TestParamInfo<LinesCase>& param) { return std::string(param.param.name); });

// Each inner list is one record of five lines, in file order. An empty outer list means that the
// bytes hold no whole record.
struct RecordsCase {
    const char* name;
    std::string bytes;
    std::vector<Lines> records;
};

class RecordWalk : public testing::TestWithParam<RecordsCase> {};

// Every reader of record files (the map lists, verify, uninstall, the
// reinstall that keeps ratings, the rewrites) goes through this walk.
TEST_P(RecordWalk, GivesEveryWholeRecordAndNothingElse)
{
    // The fixed line array of each record is copied into a vector, so one comparison covers the
    // number of records, their order and every line.
    std::vector<Lines> walked;
    for (const RecordText& record : RecordsOfBytes(GetParam().bytes))
        walked.emplace_back(std::begin(record.lines), std::end(record.lines));
    EXPECT_EQ(GetParam().records, walked);
}

const Lines kFreshRecord{"C:\\g\\x", kNeverPlayed, "0", "", ""};

// A record counts only when it has five lines. Four lines that each end in a break give none,
// since the nothing after the last break is no fifth line here, unlike in GetLinesInFile. A
// carriage return at the very end is dropped as a break, and there is no 259 limit: 5000
// characters come back whole. The string with a NUL is built with its length 3, or it would end
// after the a.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordWalk,
    testing::Values(
        RecordsCase{"Empty", "", {}},
        RecordsCase{"CrLf", RecordBytes("C:\\g\\x") + RecordBytes("C:\\g\\x\\maps\\a.bsp", "2027-01-04 10:00", "4"),
                    {kFreshRecord, {"C:\\g\\x\\maps\\a.bsp", "2027-01-04 10:00", "4", "", ""}}},
        RecordsCase{"LoneLineFeeds", "C:\\g\\x\n" + kNeverPlayed + "\n0\n\n\n", {kFreshRecord}},
        RecordsCase{"MixedBreaks", "C:\\g\\x\r\n" + kNeverPlayed + "\n0\r\n\n\r\n", {kFreshRecord}},
        RecordsCase{"FinalLineWithoutBreak", "a\nb\nc\nd\ne", {{"a", "b", "c", "d", "e"}}},
        RecordsCase{"FinalCarriageReturnIsABreak", "a\nb\nc\nd\ne\r", {{"a", "b", "c", "d", "e"}}},
        RecordsCase{"LoneCarriageReturnsAreText", "a\rb\nb\nc\nd\ne\n", {{"a\rb", "b", "c", "d", "e"}}},
        RecordsCase{"TrailingPartialRecord", RecordBytes("C:\\g\\x") + "C:\\g\\x\\maps\\cut.bsp\r\n" + kNeverPlayed,
                    {kFreshRecord}},
        RecordsCase{"PartialRecordOnly", "C:\\g\\x\r\n" + kNeverPlayed + "\r\n0\r\n\r\n", {}},
        RecordsCase{"EmptyLineAfterTheLastRecord", RecordBytes("C:\\g\\x") + "\r\n", {kFreshRecord}},
        RecordsCase{"LongLinesAreReadWhole", RecordBytes("C:\\" + k300) + RecordBytes("C:\\g\\x", std::string(5000, 'd')),
                    {{"C:\\" + k300, kNeverPlayed, "0", "", ""}, {"C:\\g\\x", std::string(5000, 'd'), "0", "", ""}}},
        RecordsCase{"NulAnd0x1AAreText", RecordBytes(std::string("a\0b", 3), "\x1A"),
                    {{std::string("a\0b", 3), "\x1A", "0", "", ""}}}),
    [](const testing::TestParamInfo<RecordsCase>& param) { return std::string(param.param.name); });

// A reinstall keeps each placed map's played date and rating by its path: a
// 0x1A in one record must not lose the records after it.
TEST(RecordLinesByPath, ReadsEveryRecordAroundA0x1AByte)
{
    ScratchFolder folder("lines-by-path");
    WriteTextFile(folder / "Files", RecordBytes("C:\\g\\x") + RecordBytes("C:\\g\\x\\maps\\a.bsp", "\x1A", "7") +
                                        RecordBytes("C:\\g\\x\\maps\\B.bsp", "2027-01-04 10:00", "200"));
    const std::map<std::string, std::string> byPath = ReadRecordLinesByPath((folder / "Files").c_str());
    // The installation's folder record is in the map beside the two maps, hence 3.
    ASSERT_EQ(3u, byPath.size());
    // Keys are lower case, so B.bsp is found as b.bsp. The value is the four lines after the path,
    // each followed by a line feed: 0x1A, 7 and two empty ones.
    EXPECT_EQ("\x1A\n7\n\n\n", byPath.at("c:\\g\\x\\maps\\a.bsp"));
    EXPECT_EQ("2027-01-04 10:00\n200\n\n\n", byPath.at("c:\\g\\x\\maps\\b.bsp"));
}

TEST(LinesInFileErrors, MissingFileGivesAnEmptyListAndNullsGiveMinusOne)
{
    ScratchFolder folder("lines-errors");
    char** lines = nullptr;
    // A missing file is no error: the count is 0, but the array exists, holds only its closing
    // null and must still be released. Only null arguments give -1.
    EXPECT_EQ(0, GetLinesInFile((folder / "missing.txt").c_str(), &lines));
    ASSERT_NE(nullptr, lines);
    EXPECT_EQ(Lines{}, TakeLines(lines, 0));

    EXPECT_EQ(-1, GetLinesInFile(nullptr, &lines));
    EXPECT_EQ(-1, GetLinesInFile((folder / "missing.txt").c_str(), nullptr));
}

TEST(FreeCorInstalledFile, IgnoresNulls)
{
    // Both the null address and the address of a null pointer do nothing. A release nulls the
    // caller's variable, so releasing the same variable twice ends up in the second case.
    FreeCorInstalledFile(nullptr);
    void* nothing = nullptr;
    FreeCorInstalledFile(&nothing);
    EXPECT_EQ(nullptr, nothing);
}

TEST(AppendMapRecord, WritesFiveLinesWithSeventeenSpaces)
{
    ScratchFolder folder("append");
    const std::string path = folder / "Files";
    // The file is opened in text mode, where the Windows C runtime writes a line feed as CR LF.
    // The exact bytes expected below depend on that mode.
    FILE* file = std::fopen(path.c_str(), "a");
    ASSERT_NE(nullptr, file);
    AppendMapRecord(file, "C:\\g\\mymod");
    AppendMapRecord(file, "");
    Cor7zArchiveEntry map("Maps\\DM_X.bsp", e7Z_ENTRY_FILE);
    // Only the file name of the entry is used, in lower case: "Maps\\DM_X.bsp" becomes dm_x.bsp
    // below the folder given. Its own Maps folder is dropped, and with a null folder the bare name
    // is recorded.
    EXPECT_EQ(0, AppendMapRecordForEntry(file, &map, "C:\\g\\mymod\\maps"));
    EXPECT_EQ(0, AppendMapRecordForEntry(file, &map, nullptr));
    // The file must be closed before its bytes are read, or the records could still sit in the
    // stream's buffer.
    std::fclose(file);

    EXPECT_EQ("C:\\g\\mymod\r\n                 \r\n0\r\n\r\n\r\n" + RecordBytes("") +
                  RecordBytes("C:\\g\\mymod\\maps\\dm_x.bsp") + RecordBytes("dm_x.bsp"),
              ReadFileBytes(path));
}

TEST(AppendMapRecord, RefusesEntriesWithoutFileName)
{
    ScratchFolder folder("append-errors");
    const std::string path = folder / "Files";
    FILE* file = std::fopen(path.c_str(), "a");
    ASSERT_NE(nullptr, file);
    Cor7zArchiveEntry folderEntry("maps\\", e7Z_ENTRY_FOLDER);
    Cor7zArchiveEntry map("maps\\a.bsp", e7Z_ENTRY_FILE);
    EXPECT_EQ(-1, AppendMapRecordForEntry(file, &folderEntry, "C:\\g"));
    EXPECT_EQ(-1, AppendMapRecordForEntry(file, nullptr, "C:\\g"));
    EXPECT_EQ(-1, AppendMapRecordForEntry(nullptr, &map, "C:\\g"));
    std::fclose(file);
    // Each refusal has to come before the first write. Even one stray line would shift all later
    // records, since readers count in fives.
    EXPECT_EQ("", ReadFileBytes(path));
}

TEST_F(InstallData, ListsTheInstallationsOfAUserInNameOrder)
{
    // The folders are made out of order, and only one of them gets a record file: the listing goes
    // by the folders and does not need Files.
    for (const char* name : {"mymod.zip", "DM_X.7z", "aab.7z", "a_b.7z", "Zeta.rar"})
        CreateFolder(ArchiveFolder("gordon", name));
    WriteTextFile(ArchiveFolder("gordon", "mymod.zip") + "\\Files", RecordBytes("C:\\g\\mymod"));
    // The name comes back in the ANSI code page.
    CreateFolder(ArchiveFolder("gordon", "caf\xe9.7z"));
    CreateFolder(ArchiveFolder("alyx", "other.7z"));
    // An install in progress keeps its folder hidden until its records and
    // marker are there; a system folder is left out as dir leaves it out.
    for (const auto& hidden : {std::make_pair("unfinished.7z", FILE_ATTRIBUTE_HIDDEN),
                               std::make_pair("system.7z", FILE_ATTRIBUTE_SYSTEM)}) {
        CreateFolder(ArchiveFolder("gordon", hidden.first));
        ASSERT_TRUE(SetFileAttributesA(ArchiveFolder("gordon", hidden.first).c_str(), hidden.second));
    }

    char** names = nullptr;
    const int count = GetListOfInstalledArchives(&names, "gordon");
    // The last line is the empty one after the listing's last line break.
    EXPECT_EQ(7, count);
    // The order ignores case, so DM_X falls between caf\xe9 and mymod. The underscore sorts before
    // the letters: a_b comes before aab, which a comparison in upper case would turn round. Six
    // names and the empty line make the 7.
    EXPECT_EQ((Lines{"a_b.7z", "aab.7z", "caf\xe9.7z", "DM_X.7z", "mymod.zip", "Zeta.rar", ""}),
              TakeLines(names, count));
}

// A marker's file name names the game: the second family lists it in UTF-8
// like every other name it read in the code page.
TEST_F(InstallData, TheSecondFamilyListsWhatItReadInTheCodePageInUtf8)
{
    const std::string archiveFolder = ArchiveFolder("gordon", "caf\xe9.7z");
    // The game is the marker's file name without its extension. Byte 0xE9 becomes C3 A9 in UTF-8
    // where the ANSI code page is one such as 1252, so the expected texts rest on such a code
    // page.
    WriteTextFile(archiveFolder + "\\Corvan\\jeu-caf\xe9.mod", "");
    WriteTextFile(archiveFolder + "\\Files", RecordBytes("C:\\g\\caf\xe9"));
    CorList* list = nullptr;
    ASSERT_EQ(COR_OK, CorListInstallations("gordon", &list));
    // This list holds installations only. It has no empty last entry like the one
    // GetListOfInstalledArchives counts.
    ASSERT_EQ(1, CorListCount(list));
    EXPECT_EQ(std::string("caf\xC3\xA9.7z"), CorListText(list, 0, COR_INSTALLATION_NAME));
    EXPECT_EQ(std::string("jeu-caf\xC3\xA9"), CorListText(list, 0, COR_INSTALLATION_GAME));
    EXPECT_EQ(std::string("C:\\g\\caf\xC3\xA9"), CorListText(list, 0, COR_INSTALLATION_FOLDER));
    CorFreeList(list);
}

// Listing a user's installations and telling each one's type read the
// folders in-process: under Wine every process start costs about a second.
TEST_F(InstallData, ListingAndTellingTypesStartNoProcess)
{
    // The marker's extension gives the type and its base name the game: hl2.map_pack is a map pack
    // for hl2.
    const std::pair<const char*, const char*> installations[] = {
        {"hl2-mymod.7z", "hl2.mod"}, {"hl1-pack.zip", "hl.bundle"}, {"hl2-maps.7z", "hl2.map_pack"}};
    for (const auto& installation : installations) {
        WriteTextFile(ArchiveFolder("gordon", installation.first) + "\\Corvan\\" + installation.second, "");
        WriteTextFile(ArchiveFolder("gordon", installation.first) + "\\Files", RecordBytes("C:\\g\\x"));
    }
    // The count is taken after the folders are set up and compared as a difference, so processes
    // started earlier in the run do not matter.
    const unsigned long startsBefore = StartedProcessCount();
    char** names = nullptr;
    const int count = GetListOfInstalledArchives(&names, "gordon");
    const Lines listed = TakeLines(names, count);
    ASSERT_EQ((Lines{"hl1-pack.zip", "hl2-maps.7z", "hl2-mymod.7z", ""}), listed);
    for (const auto& expected : {std::make_pair("hl1-pack.zip", eMOD_TYPE_BUNDLE),
                                 std::make_pair("hl2-maps.7z", eMOD_TYPE_MAP_PACK),
                                 std::make_pair("hl2-mymod.7z", eMOD_TYPE_MOD)}) {
        char* game = nullptr;
        EXPECT_EQ(expected.second, GetArchiveTypeFromInstalledName(expected.first, &game, nullptr, "gordon"))
            << expected.first;
        FreeCorInstalledFile(reinterpret_cast<void**>(&game));
    }
    EXPECT_EQ(0u, StartedProcessCount() - startsBefore);
}

TEST_F(InstallData, NoOrAnEmptyUserFolderListsNothing)
{
    CreateFolder(InstallDataRoot() + "\\alyx");
    // Wildcards and names of only dots and blanks would list the user folders
    // themselves as installations.
    CreateFolder(InstallDataRoot() + "\\barney\\mymod.zip");
    for (const char* user : {"gordon", "alyx", "..", "a\\b", "", "*", "?arney", "...", " ", ". .", "barney.",
                             static_cast<const char*>(nullptr)}) {
        // The pointer starts as a non-null value that points nowhere, so the check for null passes
        // only if the function wrote to it. A list left untouched would show.
        char** names = reinterpret_cast<char**>(1);
        EXPECT_EQ(0, GetListOfInstalledArchives(&names, user)) << (user ? user : "<null>");
        // No installations give a null list, whereas GetLinesInFile gives an empty array for a
        // missing file. TakeLines copes with both.
        EXPECT_EQ(nullptr, names);
    }
    EXPECT_EQ(-1, GetListOfInstalledArchives(nullptr, "gordon"));
}

TEST_F(InstallData, ReadsTheRecordFileOfAnInstallation)
{
    const std::string archiveFolder = ArchiveFolder("gordon", "mymod.zip");
    WriteTextFile(archiveFolder + "\\Files", RecordBytes("C:\\g\\mymod") + RecordBytes("C:\\g\\mymod\\maps\\a.bsp"));

    char** lines = nullptr;
    char* folder = nullptr;
    char* filesPath = nullptr;
    const int count = GetLinesForInstalledArchiveFromFile("mymod.zip", &lines, &folder, &filesPath, "gordon");
    // Two records of five lines and the empty piece after the last break make 11. Index 5 is
    // therefore the first line of the second record, the map's path.
    EXPECT_EQ(11, count);
    EXPECT_EQ("C:\\g\\mymod\\maps\\a.bsp", TakeLines(lines, count).at(5));
    EXPECT_EQ(archiveFolder, TakePath(folder));
    EXPECT_EQ(archiveFolder + "\\Files", TakePath(filesPath));

    // Without out-paths, and for an installation without a record file.
    EXPECT_EQ(11, GetLinesForInstalledArchiveFromFile("mymod.zip", &lines, nullptr, nullptr, "gordon"));
    // TakeLines nulls only its own copy of the pointer. The variable here is stale until the next
    // call overwrites it, so it must not be used in between.
    TakeLines(lines, 11);
    // Without a record file the count is 0, yet the array and the path where the file would be are
    // both given and must be released. Asking must not create the folder either.
    EXPECT_EQ(0, GetLinesForInstalledArchiveFromFile("other.7z", &lines, nullptr, &filesPath, "gordon"));
    EXPECT_EQ(Lines{}, TakeLines(lines, 0));
    EXPECT_EQ(ArchiveFolder("gordon", "other.7z") + "\\Files", TakePath(filesPath));
    EXPECT_FALSE(PathExists(ArchiveFolder("gordon", "other.7z")));
}

TEST_F(InstallData, NamesThatAreNoPlainFolderNameGiveNoPath)
{
    // These two files are bait. If "." were accepted as an installed name, the first would be
    // read; ".." would reach the second. Any count above 0 then shows that a name left its folder.
    WriteTextFile(InstallDataRoot() + "\\gordon\\Files", RecordBytes("C:\\outside"));
    WriteTextFile(InstallDataRoot() + "\\Files", RecordBytes("C:\\outside"));
    const struct {
        const char* installedName;
        const char* user;
    } cases[] = {{".", "gordon"}, {"..", "gordon"}, {"", "gordon"}, {"a\\..\\..", "gordon"},
                 {"C:", "gordon"}, {"x/..", "gordon"}, {"mymod.zip", nullptr}, {"mymod.zip", ".."}};
    for (const auto& c : cases) {
        char** lines = reinterpret_cast<char**>(1);
        char* folder = reinterpret_cast<char*>(1);
        char* filesPath = reinterpret_cast<char*>(1);
        // A bad name, or a null user, gives 0 and nulls all three outputs. Only a null installed
        // name or a null line list, as below, gives -1.
        EXPECT_EQ(0, GetLinesForInstalledArchiveFromFile(c.installedName, &lines, &folder, &filesPath, c.user))
            << c.installedName;
        EXPECT_EQ(nullptr, lines);
        EXPECT_EQ(nullptr, folder);
        EXPECT_EQ(nullptr, filesPath);
    }
    char** lines = nullptr;
    EXPECT_EQ(-1, GetLinesForInstalledArchiveFromFile(nullptr, &lines, nullptr, nullptr, "gordon"));
    EXPECT_EQ(-1, GetLinesForInstalledArchiveFromFile("mymod.zip", nullptr, nullptr, nullptr, "gordon"));
}

} // namespace
