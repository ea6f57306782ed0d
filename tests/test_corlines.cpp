// corlines.exe run as a user runs it: argument errors with their statuses and
// messages, and the upgrade of every listed user's record files.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "corworks.h"

namespace {

// Runs corlines.exe (beside this program) with exactly these arguments; its
// messages on both streams land in output.
ProgramRun RunCorlines(const std::string& arguments)
{
    return RunProgram(ThisProgramFolder() + "\\corlines.exe", arguments, true);
}

const std::string kUsage =
    "Syntax is: \n\n    corlines -pv<number> -L<contents of following lines>\n\nwhere: \n"
    "    <number> is the number of lines allocated per map in the previous version\n"
    "    <contents of following lines> is a C-style string containing the data for\n"
    "    the added lines\n"
    "    --force (anywhere) writes a layout that this corworks.dll does not read\n\n"
    "Only a record file that reads as whole records of <number> lines, and as no\n"
    "other layout, is upgraded; one upgraded before is left alone. Exit status 0\n"
    "when every record file was upgraded or had been; -5 when some were not (not\n"
    "in that layout, in a layout that cannot be told, or not rewritable): each is\n"
    "named on standard error and left as it was. -6 when the records would get\n"
    "more or fewer lines per map than this corworks.dll reads, without --force:\n"
    "then nothing is written. A record file is copied to Files.backup beside it\n"
    "before it is rewritten; the copies are removed when the run exits with 0.\n\n";

const std::string kNeverPlayed(17, ' ');

// A record of the three-line layout, as the file stores it.
std::string OldRecord(const std::string& path)
{
    return path + "\r\n" + kNeverPlayed + "\r\n0\r\n";
}

// Users gordon and alyx in a throwaway Steam installation, and an empty
// install-data tree.
class Corlines : public testing::Test {
protected:
    Corlines() : mSteamFolder("steam"), mSteam(mSteamFolder.Path()) { RemoveTree(Root()); }
    ~Corlines() override { RemoveTree(Root()); }

    static std::string Root() { return TestRunFolder() + "\\appdata\\Corvan\\Installed"; }
    static std::string RecordFile(const std::string& user, const std::string& installedName)
    {
        return Root() + "\\" + user + "\\" + installedName + "\\Files";
    }

    ScratchFolder mSteamFolder;
    SteamSandbox mSteam;
};

struct ArgumentCase {
    const char* name;
    const char* arguments;
    int status;
    std::string output;
};

class CorlinesArguments : public Corlines, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(CorlinesArguments, RefusesWithStatusMessageAndUsageAndTouchesNothing)
{
    const std::string records = OldRecord("C:\\g\\x") + OldRecord("C:\\g\\x\\maps\\a.bsp");
    WriteTextFile(RecordFile("gordon", "x.7z"), records);

    const ProgramRun run = RunCorlines(GetParam().arguments);
    EXPECT_EQ(GetParam().status, run.status);
    EXPECT_EQ(WithCrLf(GetParam().output + kUsage), run.output);
    EXPECT_EQ(records, ReadFileBytes(RecordFile("gordon", "x.7z")));
}

const char kTooFew[] = "\nNot enough parameters; only ";
const char kNoCount[] = "\nNot enough data to determine previous count of lines: first parameter is ";
const char kNoLines[] = "\nNot enough data to determine the lines to be added: second parameter is ";

INSTANTIATE_TEST_SUITE_P(
    Errors, CorlinesArguments,
    testing::Values(ArgumentCase{"NoArguments", "", -1, kTooFew + std::string("1 given.\n\n")},
                    ArgumentCase{"OneArgument", "-pv3", -1, kTooFew + std::string("2 given.\n\n")},
                    ArgumentCase{"ForceIsNoParameter", "--force -pv3", -1, kTooFew + std::string("2 given.\n\n")},
                    ArgumentCase{"CountTooShort", "-pv -Lx", -2, kNoCount + std::string("-pv\n")},
                    ArgumentCase{"CountWithoutPrefix", "-px3 -Lx", -2, kNoCount + std::string("-px3\n")},
                    ArgumentCase{"CountCheckedBeforeLines", "-p3 -", -2, kNoCount + std::string("-p3\n")},
                    ArgumentCase{"NegativeCount", "-pv-1 -Lx", -3, "No upgrade required: -pv-1\n"},
                    ArgumentCase{"ZeroCount", "-pv0 -Lx", -3, "No upgrade required: -pv0\n"},
                    ArgumentCase{"NoDigits", "-pvx -Lx", -3, "No upgrade required: -pvx\n"},
                    ArgumentCase{"NumberCheckedBeforeLines", "-pv-1 -L", -3, "No upgrade required: -pv-1\n"},
                    ArgumentCase{"LinesTooShort", "-pv3 -L", -4, kNoLines + std::string("-L\n")},
                    ArgumentCase{"LinesWithoutPrefix", "-pv3 x-Lab", -4, kNoLines + std::string("x-Lab\n")}),
    [](const testing::TestParamInfo<ArgumentCase>& param) { return std::string(param.param.name); });

TEST_F(Corlines, UpgradesTheWorkedExample)
{
    WriteTextFile(RecordFile("gordon", "pack.7z"), OldRecord("C:\\g\\pack") + OldRecord("C:\\g\\pack\\maps\\a.bsp"));

    const ProgramRun run = RunCorlines("-pv3 -L\\n");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.output);
    EXPECT_EQ(OldRecord("C:\\g\\pack") + " \r\n \r\n" + OldRecord("C:\\g\\pack\\maps\\a.bsp") + " \r\n \r\n\r\n",
              ReadFileBytes(RecordFile("gordon", "pack.7z")));

    InstalledMapRecord* maps = nullptr;
    ASSERT_EQ(2, GetListOfMapsForArchive("gordon", "pack.7z", &maps));
    EXPECT_EQ("a.bsp", std::string(maps[1].mapName));
    FreeCorMapList(maps, 2);
}

TEST_F(Corlines, UpgradesEveryInstallationOfEveryListedUser)
{
    const std::string twoRecords = OldRecord("C:\\g\\a") + OldRecord("C:\\g\\a\\maps\\m.bsp");
    WriteTextFile(RecordFile("gordon", "a.7z"), twoRecords);
    WriteTextFile(RecordFile("gordon", "b.zip"), OldRecord("C:\\g\\b"));
    WriteTextFile(RecordFile("alyx", "c.rar"), OldRecord("C:\\g\\c"));
    CreateFolder(Root() + "\\alyx\\no-records.7z");
    WriteTextFile(RecordFile("barney", "d.7z"), twoRecords);

    // Split arguments are joined with single spaces; each \n starts a line.
    const ProgramRun run = RunCorlines("-pv3 -Lab cd\\nef");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.output);
    const std::string added = "ab cd \r\nef \r\n";
    EXPECT_EQ(OldRecord("C:\\g\\a") + added + OldRecord("C:\\g\\a\\maps\\m.bsp") + added + "\r\n",
              ReadFileBytes(RecordFile("gordon", "a.7z")));
    EXPECT_EQ(OldRecord("C:\\g\\b") + added + "\r\n", ReadFileBytes(RecordFile("gordon", "b.zip")));
    EXPECT_EQ(OldRecord("C:\\g\\c") + added + "\r\n", ReadFileBytes(RecordFile("alyx", "c.rar")));
    EXPECT_FALSE(PathExists(RecordFile("alyx", "no-records.7z")));
    EXPECT_EQ(twoRecords, ReadFileBytes(RecordFile("barney", "d.7z"))) << "barney is no user of this Steam";
}

// A record of the five-line layout, as the file stores it.
std::string Record(const std::string& path, const std::string& played = kNeverPlayed, const std::string& rating = "0")
{
    return path + "\r\n" + played + "\r\n" + rating + "\r\n\r\n\r\n";
}

// The record file of an installation with maps: the target folder's record,
// then one record per map, the first one played and rated.
std::string Pack(int maps, const std::string& after = "")
{
    std::string records = Record("C:\\g\\pack") + after;
    for (int i = 1; i <= maps; ++i)
        records += (i == 1 ? Record("C:\\g\\pack\\maps\\m1.bsp", "2024-05-01 18:45", "200")
                           : Record("C:\\g\\pack\\maps\\m" + std::to_string(i) + ".bsp")) +
                   after;
    return records;
}

// The same in the layout of seven lines that "-pv5 -L\n" makes.
std::string SevenLinePack(int maps)
{
    return Pack(maps, " \r\n \r\n");
}

struct LayoutCase {
    const char* name;
    const char* arguments;
    int runs;          // the last run is judged
    std::string before;
    std::string after; // the record file after the runs
    int status;
    std::string left;  // why the last run left the file as it was: the text before ", left as it was"
};

void PrintTo(const LayoutCase& test, std::ostream* out)
{
    *out << test.name;
}

class CorlinesLayouts : public Corlines, public testing::WithParamInterface<LayoutCase> {};

// A record file is regrouped only when it reads as records of the count given
// and as nothing else; every other one stays byte for byte and is named.
TEST_P(CorlinesLayouts, RegroupsOnlyRecordsOfThePreviousLayout)
{
    const LayoutCase& test = GetParam();
    WriteTextFile(RecordFile("gordon", "pack.7z"), test.before);

    ProgramRun run;
    for (int i = 0; i < test.runs; ++i)
        run = RunCorlines(test.arguments);
    EXPECT_EQ(test.status, run.status);
    EXPECT_EQ(test.left.empty() ? "" : WithCrLf(test.left + ", left as it was: " + RecordFile("gordon", "pack.7z") + "\n"),
              run.output);
    EXPECT_EQ(test.after, ReadFileBytes(RecordFile("gordon", "pack.7z")));
    EXPECT_FALSE(PathExists(RecordFile("gordon", "pack.7z") + ".backup"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorlinesLayouts,
    testing::Values(
        LayoutCase{"UpgradesFiveLineRecords", "-pv5 -L\\n --force", 1, Pack(3), SevenLinePack(3) + "\r\n", 0, ""},
        // 50 maps and the target folder: 255 lines are no whole groups of 9.
        LayoutCase{"ACountThatDoesNotDivideTheLines", "-pv9 -L\\n", 1, Pack(50), Pack(50), -5,
                   "Not in the layout of 9 lines per map"},
        // 45 lines are 5 groups of 9, but a group's second line is no played line.
        LayoutCase{"ACountThatDividesTheLinesOnly", "-pv9 -L\\n", 1, Pack(8), Pack(8), -5,
                   "Not in the layout of 9 lines per map"},
        // Two records of 5 also read as one of 10: which one cannot be told.
        LayoutCase{"TwiceTheCount", "-pv10 -L\\n", 1, Pack(1), Pack(1), -5, "Not in the layout of 10 lines per map"},
        LayoutCase{"ACountTooSmall", "-pv4 -L\\n", 1, Pack(2), Pack(2), -5, "Not in the layout of 4 lines per map"},
        LayoutCase{"ACountTooSmallForOneRecord", "-pv4 -L\\n", 1, Pack(0), Pack(0), -5,
                   "Not in the layout of 4 lines per map"},
        LayoutCase{"RunTwice", "-pv5 -L\\n --force", 2, Pack(3), SevenLinePack(3) + "\r\n", 0,
                   "Already in the layout of 7 lines per map"},
        // As a rewrite of plays and ratings leaves it: without the empty line.
        LayoutCase{"AFileInTheNewLayout", "-pv5 -L\\n", 1, SevenLinePack(2), SevenLinePack(2), 0,
                   "Already in the layout of 7 lines per map"},
        // What the upgrade of the worked example left, its empty line
        // included: the records are regrouped, the empty line stays one.
        LayoutCase{"WhatAnEarlierUpgradeLeft", "-pv5 -Lx --force", 1,
                   OldRecord("C:\\g\\pack") + " \r\n \r\n" + OldRecord("C:\\g\\pack\\maps\\a.bsp") + " \r\n \r\n\r\n",
                   OldRecord("C:\\g\\pack") + " \r\n \r\nx \r\n" + OldRecord("C:\\g\\pack\\maps\\a.bsp") +
                       " \r\n \r\nx \r\n\r\n",
                   0, ""}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

const char kSkipped[] = "Not upgraded, left as it was: ";

const char kBackupKept[] = "Backup kept, since not every record file was upgraded: ";

// A record file whose new content cannot be written (a folder where the new
// file goes, a read-only file) stays exactly as it was and is named; the
// others are still upgraded and keep their backups, and the status tells
// that some were not.
TEST_F(Corlines, LeavesFilesThatCannotBeRewrittenAsTheyWereAndNamesThem)
{
    const std::string records = OldRecord("C:\\g\\x");
    WriteTextFile(RecordFile("gordon", "blocked.7z"), records);
    CreateFolder(RecordFile("gordon", "blocked.7z") + ".new");
    WriteTextFile(RecordFile("gordon", "read-only.7z"), records);
    SetFileAttributesA(RecordFile("gordon", "read-only.7z").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteTextFile(RecordFile("gordon", "open.7z"), records);

    const ProgramRun run = RunCorlines("-pv3 -Lnew --force");
    SetFileAttributesA(RecordFile("gordon", "read-only.7z").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(-5, run.status);
    EXPECT_EQ(WithCrLf(kSkipped + RecordFile("gordon", "blocked.7z") + "\n" + kSkipped +
                       RecordFile("gordon", "read-only.7z") + "\n" + kBackupKept + RecordFile("gordon", "open.7z") +
                       ".backup\n"),
              run.output);
    EXPECT_EQ(records, ReadFileBytes(RecordFile("gordon", "blocked.7z")));
    EXPECT_TRUE(IsFolder(RecordFile("gordon", "blocked.7z") + ".new"));
    EXPECT_EQ(records, ReadFileBytes(RecordFile("gordon", "read-only.7z")));
    EXPECT_EQ(records + "new \r\n\r\n", ReadFileBytes(RecordFile("gordon", "open.7z")));
    EXPECT_EQ(records, ReadFileBytes(RecordFile("gordon", "open.7z") + ".backup"));
    for (const char* name : {"blocked.7z", "read-only.7z"})
        EXPECT_FALSE(PathExists(RecordFile("gordon", name) + ".backup")) << name;
}

// Lines the record reader cannot take whole (one of 260 characters or more, a
// NUL inside a path) would end what it reads: such a file is left as it was
// and named.
TEST_F(Corlines, LeavesFilesItCannotReadWholeAsTheyWereAndNamesThem)
{
    const std::string longLine = OldRecord("C:\\g\\x") + OldRecord("C:\\g\\" + std::string(300, 'm') + ".bsp") +
                                 OldRecord("C:\\g\\x\\maps\\b.bsp");
    const std::string veryLongLine = OldRecord("C:\\g\\y") + OldRecord(std::string(100000, 'v'));
    const std::string nulInPath = OldRecord(std::string("C:\\g\\a\0b", 8)) + OldRecord("C:\\g\\z");
    WriteTextFile(RecordFile("gordon", "long.7z"), longLine);
    WriteTextFile(RecordFile("gordon", "very-long.7z"), veryLongLine);
    WriteTextFile(RecordFile("gordon", "zero-byte.7z"), nulInPath);

    const ProgramRun run = RunCorlines("-pv3 -Lnew --force");
    EXPECT_EQ(-5, run.status);
    for (const char* name : {"long.7z", "very-long.7z", "zero-byte.7z"})
        EXPECT_NE(std::string::npos, run.output.find(kSkipped + RecordFile("gordon", name) + "\r\n")) << run.output;
    EXPECT_EQ(longLine, ReadFileBytes(RecordFile("gordon", "long.7z")));
    EXPECT_EQ(veryLongLine, ReadFileBytes(RecordFile("gordon", "very-long.7z")));
    EXPECT_EQ(nulInPath, ReadFileBytes(RecordFile("gordon", "zero-byte.7z")));
}

// 0x1A ended the text of a record file read in text mode: a rewrite from it
// lost every record after the byte. It is data, at the start of a line as
// inside one.
TEST_F(Corlines, KeepsEveryRecordAroundA0x1AByte)
{
    const std::vector<std::string> paths = {"C:\\g\\pack", "\x1A" "C:\\g\\pack\\maps\\a.bsp",
                                            "C:\\g\\pack\\maps\\b\x1A" "c.bsp", "C:\\g\\pack\\maps\\d.bsp"};
    std::string before;
    std::string after;
    for (const std::string& path : paths) {
        before += OldRecord(path);
        after += OldRecord(path) + " \r\n \r\n";
    }
    WriteTextFile(RecordFile("gordon", "pack.7z"), before);

    const ProgramRun run = RunCorlines("-pv3 -L\\n");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.output);
    EXPECT_EQ(after + "\r\n", ReadFileBytes(RecordFile("gordon", "pack.7z")));

    InstalledMapRecord* maps = nullptr;
    ASSERT_EQ(4, GetListOfMapsForArchive("gordon", "pack.7z", &maps));
    EXPECT_EQ("b\x1A" "c.bsp", std::string(maps[2].mapName));
    EXPECT_EQ("d.bsp", std::string(maps[3].mapName));
    FreeCorMapList(maps, 4);
}

// The README's example, "-pv5 -L\n", on records of the five lines that this
// corworks.dll reads would give seven-line records, which it would read in
// wrong groups (maps run together, ratings lost): nothing is written, and
// the files are named. --force writes them.
TEST_F(Corlines, RefusesALayoutThisLibraryDoesNotReadUnlessForced)
{
    WriteTextFile(RecordFile("gordon", "pack.7z"), Pack(50));
    WriteTextFile(RecordFile("alyx", "other.7z"), Pack(2));
    ASSERT_EQ(0, SetRatingForMap("pack.7z", "m37", "gordon", 4));
    const std::string gordons = ReadFileBytes(RecordFile("gordon", "pack.7z"));

    const ProgramRun run = RunCorlines("-pv5 -L\\n");
    EXPECT_EQ(-6, run.status);
    EXPECT_EQ(WithCrLf("Not written: the records would get 7 lines per map, while this corworks.dll reads 5 "
                       "(--force writes them anyway). Left as they were:\n    " +
                       RecordFile("gordon", "pack.7z") + "\n    " + RecordFile("alyx", "other.7z") + "\n"),
              run.output);
    EXPECT_EQ(gordons, ReadFileBytes(RecordFile("gordon", "pack.7z")));
    EXPECT_EQ(Pack(2), ReadFileBytes(RecordFile("alyx", "other.7z")));
    EXPECT_FALSE(PathExists(RecordFile("gordon", "pack.7z") + ".backup"));
    InstalledMapRecord* maps = nullptr;
    ASSERT_EQ(51, GetListOfMapsForArchive("gordon", "pack.7z", &maps));
    EXPECT_EQ("m1.bsp", std::string(maps[1].mapName));
    EXPECT_EQ(200, maps[1].rating);
    EXPECT_EQ("m37.bsp", std::string(maps[37].mapName));
    EXPECT_EQ(4, maps[37].rating);
    FreeCorMapList(maps, 51);

    const ProgramRun forced = RunCorlines("--force -pv5 -L\\n");
    EXPECT_EQ(0, forced.status);
    EXPECT_EQ("", forced.output);
    EXPECT_EQ(SevenLinePack(2) + "\r\n", ReadFileBytes(RecordFile("alyx", "other.7z")));
    EXPECT_FALSE(PathExists(RecordFile("gordon", "pack.7z") + ".backup"));
}

// The rewrite of a second installation's record file fails (it is
// read-only) after the first one's succeeded: the first keeps its backup of
// the records as they were, the second is as it was, and the run says so.
// The run that completes the upgrade removes the backups.
TEST_F(Corlines, KeepsTheBackupsWhenARewriteFailsPartWay)
{
    const std::string records = OldRecord("C:\\g\\x") + OldRecord("C:\\g\\x\\maps\\a.bsp");
    WriteTextFile(RecordFile("gordon", "a.7z"), records);
    WriteTextFile(RecordFile("gordon", "b.7z"), records);
    SetFileAttributesA(RecordFile("gordon", "b.7z").c_str(), FILE_ATTRIBUTE_READONLY);

    const ProgramRun run = RunCorlines("-pv3 -L\\n");
    SetFileAttributesA(RecordFile("gordon", "b.7z").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(-5, run.status);
    EXPECT_EQ(WithCrLf(kSkipped + RecordFile("gordon", "b.7z") + "\n" + kBackupKept + RecordFile("gordon", "a.7z") +
                       ".backup\n"),
              run.output);
    EXPECT_EQ(OldRecord("C:\\g\\x") + " \r\n \r\n" + OldRecord("C:\\g\\x\\maps\\a.bsp") + " \r\n \r\n\r\n",
              ReadFileBytes(RecordFile("gordon", "a.7z")));
    EXPECT_EQ(records, ReadFileBytes(RecordFile("gordon", "a.7z") + ".backup"));
    EXPECT_EQ(records, ReadFileBytes(RecordFile("gordon", "b.7z")));
    EXPECT_FALSE(PathExists(RecordFile("gordon", "b.7z") + ".backup"));

    // Run again once the file can be written: the upgrade is complete, and
    // the backups go, the earlier run's too.
    const ProgramRun again = RunCorlines("-pv3 -L\\n");
    EXPECT_EQ(0, again.status);
    EXPECT_EQ(WithCrLf("Already in the layout of 5 lines per map, left as it was: " + RecordFile("gordon", "a.7z") +
                       "\n"),
              again.output);
    EXPECT_EQ(ReadFileBytes(RecordFile("gordon", "a.7z")), ReadFileBytes(RecordFile("gordon", "b.7z")));
    for (const char* name : {"a.7z", "b.7z"})
        EXPECT_FALSE(PathExists(RecordFile("gordon", name) + ".backup")) << name;
}

} // namespace
