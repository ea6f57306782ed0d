// cor.exe run as a user or a script runs it: argument errors with their
// statuses and messages, JSON read back, a whole install-to-uninstall round
// trip in a throwaway Steam installation, and the chapter pictures the build
// writes beside it; its progress lines as plain functions.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "CorSyntax.h"
#include "corworks.h"
#include "FileDigest.h"
#include "FolderTree.h"
#include "JsonReader.h"
#include "LoopbackHttpServer.h"
#include "PathText.h"
#include "ProgressText.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "TextLines.h"
#include "TreeSnapshot.h"

namespace {

// cor.exe sits in cor\ of the build, beside bin\ that holds this program.
std::string CorFolder()
{
    // The last path component is cut and cor put in its place, so C:\build\bin gives C:\build\cor.
    // This counts on ThisProgramFolder returning no backslash at the end: with one, just that
    // backslash would be cut and the result would lie inside bin.
    const std::string bin = ThisProgramFolder();
    return bin.substr(0, bin.find_last_of('\\')) + "\\cor";
}

std::string WithoutCr(std::string text)
{
    // std::remove shifts the kept characters forward and returns the new end, and erase cuts the
    // rest off; without the erase the old tail would stay. Every CR goes, not just one before a
    // line feed: "a\r\nb" becomes "a\nb".
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// cor.exe writes text mode; its lines are compared without their CRs.
ProgramRun RunCor(const std::string& arguments, const std::string& currentFolder = "")
{
    // The exit status is passed on untouched and both streams lose their CRs, so expected texts
    // can be written with plain \n. A test that calls RunProgram itself has to do this before it
    // compares a whole line, as NamesAMissingSevenZip does. An empty currentFolder is the default
    // for tests that pass full paths.
    ProgramRun run = RunProgram(CorFolder() + "\\cor.exe", arguments, false, currentFolder);
    run.output = WithoutCr(run.output);
    run.errors = WithoutCr(run.errors);
    return run;
}

// The counterpart of RunCor for arguments in UTF-16. CorUnholdableName needs it, because a name
// outside the ANSI code page would already be changed or lost in the std::string that RunCor
// takes.
ProgramRun RunCorWide(const std::wstring& arguments)
{
    ProgramRun run = RunProgramWide(CorFolder() + "\\cor.exe", arguments);
    run.output = WithoutCr(run.output);
    run.errors = WithoutCr(run.errors);
    return run;
}

// One command line that the parser refuses. Both texts are compared from the first character on,
// so they have to match cor's wording exactly, with its quotes and punctuation.
struct ArgumentCase {
    // Becomes the last part of the test's name through the lambda at the instantiation, so it has
    // to be unique in the list and made of letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Split by Words at every space, so a value with a space in it cannot be written here, not
    // even in quotes.
    const char* arguments;
    const char* message; // the first line on standard error
    const char* after;   // how what follows it begins: an empty line and the usage, or the line naming the help
};

// The words split as a shell would for a plain command line.
std::vector<std::string> Words(const std::string& arguments)
{
    // Runs of spaces separate words and give no empty ones: "list  x" gives "list" and "x", and ""
    // gives no word at all, which is the case of no command.
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = arguments.find_first_not_of(' ', at)) != std::string::npos) {
        // For the last word find returns npos. The count end - at is then larger than what is left
        // and substr stops at the end of the text; at becomes npos, from which find_first_not_of
        // finds nothing, and the loop ends.
        const size_t end = arguments.find(' ', at);
        words.push_back(arguments.substr(at, end - at));
        at = end;
    }
    return words;
}

// The parser with cor's own commands, in-process: what cor.exe writes for
// words that do not fit (one case through cor.exe shows that it does).
class CorArguments : public testing::TestWithParam<ArgumentCase> {};

TEST_P(CorArguments, RefusesWithMessageAndUsageOrHelpPointer)
{
    const ParsedCommandLine line = ParseCommandLine(CorCommandSyntaxes(), Words(GetParam().arguments));
    // Without an error the parser took the words, and the text built from it below would say
    // nothing about a refusal, so the test stops here.
    ASSERT_NE("", line.error);
    const std::string errors = UsageErrorText(CorCommandSyntaxes(), line);
    const std::string expected = std::string("cor: ") + GetParam().message + "\n" + GetParam().after;
    // Just the beginning is compared, since the cases give no more than the first words of the
    // usage. If errors is the shorter text, substr returns what there is and the comparison fails
    // with both texts printed.
    EXPECT_EQ(expected, errors.substr(0, expected.size()));
    // A mistyped word gets the pointer at the help alone, not the whole usage.
    if (GetParam().after[0] != '\n') {
        EXPECT_EQ(expected, errors);
    }
}

// Words that fit the parser but not the command: cor.exe says why, then the
// usage; and the parser's refusals reach standard error as above.
TEST(CorArgumentsOfCommands, RefuseWithStatus2MessageAndUsage)
{
    // Each text is the beginning of standard error: the message, then an empty line and the usage,
    // or the line that points at the help. 1e2 would be 100 and within range as a number, so its
    // refusal shows that a rating is judged by its digits. The -1 shows that a word with a single
    // dash reaches the command as an argument and is not taken for an option.
    const std::pair<const char*, const char*> cases[] = {
        {"rate a.7z m 256", "cor: a rating is a number from 0 to 255, not \"256\"\n\nUsage: cor rate"},
        {"rate a.7z m -1", "cor: a rating is a number from 0 to 255, not \"-1\"\n\nUsage: cor rate"},
        {"rate a.7z m 1e2", "cor: a rating is a number from 0 to 255, not \"1e2\"\n\nUsage: cor rate"},
        {"lsit", "cor: unknown command \"lsit\"; did you mean \"list\"?\nRun \"cor --help\" for the commands.\n"},
        {"install", "cor: missing <archive>\n\nUsage: cor install <archive> [--user"},
        // Checked before anything of the machine: this program has no Steam
        // registered, and these still exit 2.
        {"install a.7z --sha256 00", "cor: --sha256 takes the 64 hex digits of a SHA-256, not 00\n\nUsage: cor install"},
        {"install a.7z --game hl1", "cor: unknown game \"hl1\"; the games: hl2ep1, "},
        {"install a.7z --password x --password-stdin",
         "cor: --password and --password-stdin exclude each other\n\nUsage: cor install"},
        {"inspect a.7z --game portal2x", "cor: unknown game \"portal2x\""},
        {"inspect http://example.com/a.7z",
         "cor: inspect reads a file, not an address: fetch it with cor download http://example.com/a.7z <file> and "
         "inspect that, or install it at once with cor install http://example.com/a.7z\n\nUsage: cor inspect"},
        {"install-map a.bsp --game hl3", "cor: unknown game \"hl3\"; the games: hl2, "},
    };
    for (const auto& c : cases) {
        // Status 2 stands for a command line that is refused; a command that was understood and
        // then failed ends with 1, as the tests further down expect. Scripts can tell the two
        // apart by it.
        const ProgramRun run = RunCor(c.first);
        EXPECT_EQ(2, run.status) << c.first;
        // Without --json a refusal leaves standard output empty, so a script that reads it gets no
        // usage text mixed into its data. With --json a document goes there, which
        // FailuresWithJsonAreADocumentAndNameTheNearestInstallation checks.
        EXPECT_EQ("", run.output) << c.first;
        // A find that returns 0 means that the text begins with the expected words; a match
        // further on, or none (npos), fails. The same form is used for most of the beginnings in
        // these tests.
        EXPECT_EQ(0u, run.errors.find(c.second)) << run.errors;
    }
}

// The last field decides how strictly a case is compared: one that begins with a line break is
// checked as a beginning, any other has to be the whole rest of the message. An option before the
// command is judged by the command that follows: "--password x list" gets the same answer as "list
// --password x". For --usr, which is close to an option but is none, the message names no command.
INSTANTIATE_TEST_SUITE_P(
    Errors, CorArguments,
    testing::Values(
        ArgumentCase{"NoCommand", "", "no command given", "\nUsage: cor <command>"},
        ArgumentCase{"UnknownCommand", "frobnicate x", "unknown command \"frobnicate\"",
                     "Run \"cor --help\" for the commands.\n"},
        ArgumentCase{"MistypedCommand", "instal a.7z", "unknown command \"instal\"; did you mean \"install\"?",
                     "Run \"cor --help\" for the commands.\n"},
        ArgumentCase{"SwappedLetters", "lsit", "unknown command \"lsit\"; did you mean \"list\"?",
                     "Run \"cor --help\" for the commands.\n"},
        ArgumentCase{"MistypedHelpTopic", "help verfy", "unknown command \"verfy\"; did you mean \"verify\"?",
                     "Run \"cor --help\" for the commands.\n"},
        ArgumentCase{"MissingArgument", "install", "missing <archive>", "\nUsage: cor install <archive> [--user"},
        ArgumentCase{"ExtraArgument", "list x", "unexpected argument \"x\"", "\nUsage: cor list"},
        ArgumentCase{"MissingValue", "install a.7z --user", "--user needs a value <name>", "\nUsage: cor install"},
        ArgumentCase{"UnknownOption", "maps a.7z --bogus", "unknown option --bogus for maps",
                     "Run \"cor maps --help\" for its options.\n"},
        ArgumentCase{"MistypedOption", "list --jsno", "unknown option --jsno for list; did you mean --json?",
                     "Run \"cor list --help\" for its options.\n"},
        ArgumentCase{"OptionOfAnotherCommand", "list --password x", "unknown option --password for list",
                     "Run \"cor list --help\" for its options.\n"},
        ArgumentCase{"GlobalOptionNotForCommand", "--password x list", "unknown option --password for list",
                     "Run \"cor list --help\" for its options.\n"},
        ArgumentCase{"MistypedGlobalOption", "--usr alyx list", "unknown option --usr; did you mean --user?",
                     "Run \"cor --help\" for the commands and \"cor <command> --help\" for their options.\n"},
        ArgumentCase{"ValueForFlag", "steam --json=yes", "--json takes no value", "\nUsage: cor steam"},
        ArgumentCase{"MissingRequiredOption", "install-map a.bsp", "missing --game <game>",
                     "\nUsage: cor install-map <file.bsp> --game <game>"}),
    [](const testing::TestParamInfo<ArgumentCase>& param) { return std::string(param.param.name); });

TEST(CorHelp, ShowsTheToolAndEachCommandOnStandardOutput)
{
    // The help is asked for, so it goes to standard output with status 0, unlike the usage that
    // follows a refusal on standard error.
    const ProgramRun tool = RunCor("--help");
    EXPECT_EQ(0, tool.status);
    EXPECT_EQ(0u, tool.output.find("Usage: cor <command>"));
    // The line break and the two spaces tie each name to the start of a line in the list of
    // commands, so the same word inside a description does not count.
    for (const char* command : {"install <archive>", "install-map <file.bsp>", "inspect <archive>", "list", "maps",
                                "played", "rate", "play", "uninstall", "cleanup", "verify", "backup", "restore <backup>",
                                "download", "steam"})
        EXPECT_NE(std::string::npos, tool.output.find("\n  " + std::string(command))) << command;

    const ProgramRun command = RunCor("rate --help");
    EXPECT_EQ(0, command.status);
    EXPECT_EQ(0u, command.output.find("Usage: cor rate <installed> <map> <0-255> [--user <name>] [--json]\n"));
    // Both ways to ask for a command's help have to give the same text, so checking one of them in
    // detail is enough.
    EXPECT_EQ(command.output, RunCor("help rate").output);
    // Help wins over a bad word before it.
    EXPECT_EQ(0, RunCor("list --bogus --help").status);

    // --game takes game names, not prefixes: the help names each with its title.
    const std::string install = RunCor("install --help").output;
    EXPECT_NE(std::string::npos,
              install.find("one of hl2ep1 (Half-Life 2: Episode One), hl2ep2 (Half-Life 2: Episode Two), hl2 (Half-Life "
                           "2), hl (Half-Life), "))
        << install;
    // hl1- is how an archive's name says Half-Life, while --game calls the same game hl. If the
    // prefix showed up in this help, a reader would try hl1 and be refused.
    EXPECT_EQ(std::string::npos, install.find("hl1-")) << install;
}

// "1.0.0" and the like.
bool IsVersionText(const std::string& text)
{
    // Exactly two dots, nothing but digits and dots, and a digit at either end: "1.0" has too few
    // dots, and ".1.0" begins with one. The count comes first, and since && stops at the first
    // false part, front and back are not called on an empty text.
    return std::count(text.begin(), text.end(), '.') == 2 && text.find_first_not_of("0123456789.") == std::string::npos &&
           text.front() != '.' && text.back() != '.';
}

TEST(CorVersion, NamesCorTheLibraryAndStorePrefs)
{
    const ProgramRun flag = RunCor("--version");
    // The rest reads this output line by line, so a failed run ends the test here and shows what
    // cor wrote on standard error.
    ASSERT_EQ(0, flag.status) << flag.errors;
    EXPECT_EQ(flag.output, RunCor("version").output);
    const std::vector<std::string> lines = SplitLines(flag.output);
    // Three line breaks mean three ended lines. It is an ASSERT because lines[0] to lines[2] are
    // read next without another check of the size.
    ASSERT_EQ(3, std::count(flag.output.begin(), flag.output.end(), '\n')) << flag.output;
    EXPECT_EQ(0u, lines[0].find("cor 1.")) << lines[0];
    EXPECT_EQ(0u, lines[1].find("corworks 1.")) << lines[1];
    EXPECT_EQ(0u, lines[2].find("storeprefs 1.")) << lines[2];

    // --json is given before --version here, as an option that belongs to no command.
    const JsonValue version = ReadJson(RunCor("--json --version").output);
    EXPECT_EQ(1, version["format"].number);
    EXPECT_TRUE(IsVersionText(version["cor"]["version"].text)) << version["cor"]["version"].text;
    // cor calls the library in corworks.dll beside it, which tells its own version.
    EXPECT_EQ(CORWORKS_VERSION_STRING, version["corworks"]["version"].text);
    // The folder is part of the check: it shows that cor loaded the DLL beside it and not one of
    // the same name from elsewhere on the search path. Both sides are lower-cased because Windows
    // may report a module's path in other letter case than this program builds it.
    EXPECT_EQ(Lower(CorFolder() + "\\corworks.dll"), Lower(version["corworks"]["file"].text));
    EXPECT_EQ(Lower(CorFolder() + "\\storeprefs.dll"), Lower(version["storeprefs"]["file"].text));
    EXPECT_TRUE(IsVersionText(version["storeprefs"]["version"].text));
}

// The progress line fits the console: the bar shrinks, then gives way to the
// figures, and the line never reaches the last column.
struct ProgressLineCase {
    // May lie outside 0 to 100; two of the cases expect it to be pulled back to the nearer end.
    int percent;
    const char* detail;
    int columns;
    const char* line;
};

TEST(ProgressLine, FitsTheConsoleWidth)
{
    // A full bar has 40 cells and the share is rounded down: 42% of 40 is 16.8, which draws 16.
    // With 30 columns there is room for 29 characters: ten for "  1 placed", five for the
    // percentage and two brackets leave 12 cells. With 25 columns just five cells would be left
    // beside the longer detail, and the bar is dropped. With 10 columns the text itself is cut to
    // nine characters.
    const ProgressLineCase cases[] = {
        {42, "", 80, "[################                        ]  42%"},
        {42, "123 placed", 80, "[################                        ]  42%  123 placed"},
        {100, "370 placed", 80, "[########################################] 100%  370 placed"},
        {50, "1 placed", 30, "[######      ]  50%  1 placed"},
        {50, "", 20, "[######      ]  50%"},
        {50, "123 placed", 25, " 50%  123 placed"},
        {50, "123 placed", 10, " 50%  123"},
        {-5, "", 80, "[                                        ]   0%"},
        {130, "", 80, "[########################################] 100%"},
        {7, "x", 1, ""},
        {7, "x", 0, ""},
    };
    for (const ProgressLineCase& c : cases) {
        const std::string line = PercentLine(c.percent, c.detail, c.columns);
        EXPECT_EQ(c.line, line) << c.percent << " " << c.detail << " " << c.columns;
        // A character in the last column would make the console wrap, and a line that is redrawn
        // in place would then climb down the screen. For a width of 0 the limit is taken as 1, so
        // the empty line passes there too.
        EXPECT_LT(static_cast<int>(line.size()), std::max(c.columns, 1));
    }
    // Twenty columns leave room for 19 characters, and the cut falls where it must, even inside a
    // figure: of "300.0 KiB/s" the 3 is left.
    EXPECT_EQ("1.5 MiB received, 3", FittedLine("1.5 MiB received, 300.0 KiB/s", 20));
}

// One line per moment of an install or a download: the phase in words, a
// bar where a share is known, figures that agree with it.
TEST(ProgressLine, TellsThePhaseAndItsFigures)
{
    // In progress come the phase, the amount done and the total, where a total of -1 means that it
    // is not known and no bar can be drawn. A rate of -1 leaves the speed out, as in "512 B
    // received". The percentage is rounded down, so 101 of 102 shows 99% with 39 of 40 cells, and
    // 100% does not appear before the last file. Extraction counts in percent already and repeats
    // no figures after its word.
    const struct {
        CorProgress progress;
        double rate;
        const char* line;
    } cases[] = {
        {{COR_PHASE_LISTING, 0, -1}, -1, "listing the archive"},
        {{COR_PHASE_EXTRACTING, 0, -1}, -1, "extracting"},
        {{COR_PHASE_EXTRACTING, 37, 100}, -1, "[##############                          ]  37%  extracting"},
        {{COR_PHASE_PLACING, 0, 102}, -1, "[                                        ]   0%  placing 0/102"},
        {{COR_PHASE_PLACING, 101, 102}, -1, "[####################################### ]  99%  placing 101/102"},
        {{COR_PHASE_PLACING, 102, 102}, -1, "[########################################] 100%  placing 102/102"},
        {{COR_PHASE_FINISHING, 0, -1}, -1, "finishing"},
        {{COR_PHASE_REMOVING, 0, 3010}, -1, "[                                        ]   0%  removing 0/3010"},
        {{COR_PHASE_REMOVING, 1505, 3010}, -1, "[####################                    ]  50%  removing 1505/3010"},
        {{COR_PHASE_DOWNLOADING, 3LL << 20, -1}, 1.5 * (1 << 20), "3.0 MiB received, 1.5 MiB/s"},
        {{COR_PHASE_DOWNLOADING, 512, -1}, -1, "512 B received"},
        {{COR_PHASE_DOWNLOADING, 1LL << 20, 4LL << 20}, 1 << 20,
         "[##########                              ]  25%  1.0 MiB of 4.0 MiB, 1.0 MiB/s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.line, WorkLine(c.progress, c.rate, 80))
            << c.line;
}

TEST(ProgressLine, ShowsBytesForPeople)
{
    // The unit is chosen after rounding to one decimal. 1048524 bytes are 1023.949 KiB and stay
    // "1023.9 KiB"; 1048575 bytes would round to 1024.0 KiB and become "1.0 MiB" instead. TiB is
    // the largest unit, so 5 << 50 shows as 5120.0 TiB, and a negative count shows as nothing
    // received. The LL matters for 3 << 30, which does not fit an int.
    const std::pair<long long, const char*> counts[] = {
        {0, "0 B"},           {1023, "1023 B"},          {1024, "1.0 KiB"},       {1536, "1.5 KiB"},
        {1048524, "1023.9 KiB"}, {1048575, "1.0 MiB"}, {5LL << 20, "5.0 MiB"}, {3LL << 30, "3.0 GiB"},
        {5LL << 40, "5.0 TiB"}, {5LL << 50, "5120.0 TiB"}, {-1, "0 B"},
    };
    for (const auto& count : counts)
        EXPECT_EQ(count.second, ByteCount(count.first)) << count.first;
}

// The build writes a VTF 7.2 picture of 64x64 RGBA8888 pixels and its
// material for every chapter.
TEST(ChapterPictures, AreVtf72ImagesWithTheirMaterials)
{
    for (int chapter = 1; chapter <= 15; ++chapter) {
        const std::string stem = CorFolder() + "\\resources\\chapter" + std::to_string(chapter);
        const std::string vtf = ReadFileBytes(stem + ".vtf");
        // A header of 80 bytes and 64 * 64 pixels of four bytes make 16464 bytes. The exact size
        // also guards the reads below: with a shorter file the offsets would lie outside the text,
        // so the test stops here.
        ASSERT_EQ(80u + 64 * 64 * 4, vtf.size()) << stem;
        // The bytes are copied out and not read through a cast pointer, because some fields lie at
        // odd offsets (57 and 63), where such a read would be undefined. The file's numbers are
        // little-endian, as is the machine, so no swap is needed.
        auto u32 = [&](size_t at) {
            uint32_t value;
            std::memcpy(&value, vtf.data() + at, 4);
            return value;
        };
        auto u16 = [&](size_t at) {
            uint16_t value;
            std::memcpy(&value, vtf.data() + at, 2);
            return value;
        };
        // The length 4 has to be given: built from the literal alone, the string would end before
        // the zero byte and be three characters long.
        EXPECT_EQ(std::string("VTF\0", 4), vtf.substr(0, 4));
        // The major version, with the minor one in the next four bytes; together they say 7.2, the
        // layout that the offsets below belong to.
        EXPECT_EQ(7u, u32(4));
        EXPECT_EQ(2u, u32(8));
        // The size of the header, which is also where the pixels begin, since no low-resolution
        // image lies between the two.
        EXPECT_EQ(80u, u32(12));
        // Width and height are fields of 16 bits, so they are read with u16; read as 32 bits the
        // first would take in the second.
        EXPECT_EQ(64, u16(16));
        EXPECT_EQ(64, u16(18));
        EXPECT_EQ(1, u16(24));                        // frames
        EXPECT_EQ(0u, u32(52));                       // RGBA8888
        EXPECT_EQ(1, vtf[56]);                        // mipmaps: the image only
        EXPECT_EQ(0xFFFFFFFFu, u32(57));              // no low-resolution image
        EXPECT_EQ(1, u16(63));                        // depth
        // A picture of one single colour would pass all checks above. Each pixel from the second
        // one, at byte 84, is compared with the first at byte 80, and the loop ends at the first
        // difference.
        bool drawn = false; // some pixel differs from the first
        for (size_t at = 84; at < vtf.size() && !drawn; at += 4)
            drawn = vtf.compare(at, 4, vtf, 80, 4) != 0;
        EXPECT_TRUE(drawn) << stem;
        // The closing quote is part of the search, so that the material of chapter 1 does not pass
        // by naming chapter 10.
        EXPECT_NE(std::string::npos, ReadFileBytes(stem + ".vmt").find("\"vgui/chapters/chapter" +
                                                                         std::to_string(chapter) + "\""));
    }
}

// Loose maps for Half-Life (a bundle) in a throwaway Steam installation whose
// first user is gordon.
class CorRoundTrip : public testing::Test {
protected:
    // Runs before each test of this fixture, and before each case of the parameterized fixtures
    // built on it, so no test sees the installations of another.
    CorRoundTrip() : mFolder("steam"), mSteam(mFolder.Path())
    {
        // The application data folder belongs to the whole test run and not to mFolder, so the
        // records of an earlier test would still be listed here. They are removed before the
        // archive is made and any command runs.
        RemoveTree(AppData() + "\\Corvan");
        MakeFixtureArchive(mArchive, "7zr",
                           {FixtureFile("crossfire2.bsp", "VBSP two"), FixtureFile("crossfire3.bsp", "VBSP three"),
                            FixtureFile("readme.txt", "Two maps.")});
    }

    // Static, because it depends on the run's folder alone. The records of a user lie below it in
    // Corvan\Installed\<user>, one folder for each installation.
    static std::string AppData() { return TestRunFolder() + "\\appdata"; }

    // The order of these members matters: C++ initializes them as they are declared, and mSteam
    // needs the path of mFolder, mArchive needs mFolder and mTarget needs mSteam. They are
    // destroyed in reverse, so the sandbox goes before the folder it lies in.
    ScratchFolder mFolder;
    SteamSandbox mSteam;
    // The name matters as much as the content, since the prefix hl1- tells cor that the archive is
    // for Half-Life.
    const std::string mArchive = mFolder / "downloads\\hl1-crossfire-pack.7z";
    // The installation folder keeps the archive's whole name with its extension, and lies in the
    // game's folder in the second library, not in the first one that Steam lists.
    const std::string mTarget = SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\hl1-crossfire-pack.7z";
};

TEST_F(CorRoundTrip, InspectShowsThePlanAndWritesNothing)
{
    // The three places where an inspection could leave something: the Steam installation with the
    // downloads, the records, and the temp folder. They are recorded before cor starts and
    // compared before the install further down, which does change them.
    const TreeSnapshot steamBefore = TakeTreeSnapshot(mFolder.Path());
    const TreeSnapshot dataBefore = TakeTreeSnapshot(AppData());
    const TreeSnapshot tempBefore = TakeTreeSnapshot(TestRunFolder() + "\\temp");
    const ProgramRun run = RunCor("inspect \"" + mArchive + "\" --json");
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_EQ("", run.errors);
    const JsonValue report = ReadJson(run.output);
    // Stops when the output is no JSON object, and prints it; the field checks below would
    // otherwise all fail without showing the cause.
    ASSERT_EQ(JsonValue::eOBJECT, report.kind) << run.output;
    EXPECT_EQ(1, report["format"].number);
    EXPECT_EQ("hl", report["game"].text);
    EXPECT_EQ(4, report["mod_type"]["number"].number);
    EXPECT_EQ("bundle", report["mod_type"]["name"].text);
    EXPECT_EQ(4, report["install_as"]["number"].number);
    EXPECT_FALSE(report["proper_bundle"].flag);
    EXPECT_EQ(JsonValue::eNULL, report["marker"].kind);
    EXPECT_EQ(JsonValue::eNULL, report["content_root"].kind) << "absent, like the other empty fields";
    EXPECT_EQ("without structure", report["installer"].text);
    EXPECT_EQ("GoldSrc bundle", report["post_installer"].text);
    EXPECT_EQ("gordon", report["user"].text);
    EXPECT_EQ(3u, report["entries"].items.size());
    // An empty list of changes means that nothing was added, removed or altered. The expected list
    // is written out so that a failure prints the paths concerned.
    EXPECT_EQ(TreeChanges(steamBefore, TakeTreeSnapshot(mFolder.Path())), std::vector<std::string>{});
    EXPECT_EQ(TreeChanges(dataBefore, TakeTreeSnapshot(AppData())), std::vector<std::string>{});
    EXPECT_EQ(TreeChanges(tempBefore, TakeTreeSnapshot(TestRunFolder() + "\\temp")), std::vector<std::string>{});
    // The plan names the folder that installing then fills.
    const ProgramRun install = RunCor("install \"" + mArchive + "\" --json");
    EXPECT_EQ(0, install.status) << install.errors;
    // The path comes from the report made before the install, so this ties the plan to the result:
    // the folder was named first and exists now.
    EXPECT_TRUE(IsFolder(report["target_folder"].text)) << report["target_folder"].text;
    const JsonValue installed = ReadJson(install.output);
    EXPECT_EQ(1, installed["format"].number);
    EXPECT_EQ("hl1-crossfire-pack.7z", installed["installation"].text);
    EXPECT_EQ("gordon", installed["user"].text);
    EXPECT_EQ(Lower(mArchive), Lower(installed["archive"].text));
    EXPECT_EQ("hl", installed["game"].text);
    EXPECT_EQ(4, installed["mod_type"]["number"].number);
    EXPECT_EQ("bundle", installed["mod_type"]["name"].text);
}

// Downloads rarely carry a game prefix: --game names the game, and the
// installed name then carries its prefix.
TEST_F(CorRoundTrip, GameNamedOnTheCommandLineInstallsAnArchiveWithoutPrefix)
{
    const std::string plain = mFolder / "downloads\\crossfire-volume1.7z";
    // A copy of the fixture archive with the same bytes. What differs is the name, so the refusal
    // that follows can come from nothing else.
    ASSERT_TRUE(CopyFileA(mArchive.c_str(), plain.c_str(), FALSE));
    // Status 1 and not 2: the command line is well formed, and the trouble shows when cor looks at
    // the archive's name. The message has to mention the option that helps.
    const ProgramRun refused = RunCor("install \"" + plain + "\"");
    EXPECT_EQ(1, refused.status);
    EXPECT_NE(std::string::npos, refused.errors.find("--game")) << refused.errors;

    // An unknown name after --game is a mistake in the command line, so the status is 2. The whole
    // list is compared in its order, so a game added to cor has to be added here too.
    const ProgramRun unknown = RunCor("install \"" + plain + "\" --game quake");
    EXPECT_EQ(2, unknown.status);
    EXPECT_EQ(0u, unknown.errors.find("cor: unknown game \"quake\"; the games: hl2ep1, hl2ep2, hl2, hl, portal, portal2, of, bs, swarm, css, dods, hl2dm, tf2, gmod, cs, tfc, dod, dmc, ricochet, czero\n"))
        << unknown.errors;
    // hl1 is what the prefix of archive names suggests, so it is a likely slip; hl is close enough
    // to be offered.
    const ProgramRun mistyped = RunCor("install \"" + plain + "\" --game hl1");
    EXPECT_NE(std::string::npos, mistyped.errors.find(", czero; did you mean \"hl\"?\n")) << mistyped.errors;

    const JsonValue report = ReadJson(RunCor("inspect \"" + plain + "\" --game hl --json").output);
    EXPECT_EQ("hl", report["game"].text);
    EXPECT_EQ(Lower(plain), Lower(report["archive"].text)) << "the archive itself, under no other name";
    // The game is called hl, but the installed name gets the prefix hl1- in front:
    // crossfire-volume1.7z becomes hl1-crossfire-volume1.7z.
    const std::string target = SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\hl1-crossfire-volume1.7z";
    EXPECT_EQ(target, report["target_folder"].text);

    const ProgramRun install = RunCor("install \"" + plain + "\" --game hl");
    ASSERT_EQ(0, install.status) << install.errors;
    EXPECT_EQ("Installed hl1-crossfire-volume1.7z for gordon\n", install.output);
    EXPECT_EQ("VBSP two", ReadFileBytes(target + "\\maps\\crossfire2.bsp"));
    const JsonValue list = ReadJson(RunCor("list --json").output);
    ASSERT_EQ(1u, list["installations"].items.size());
    EXPECT_EQ("hl1-crossfire-volume1.7z", list["installations"][0]["name"].text);
    EXPECT_TRUE(PathExists(mFolder / "downloads\\crossfire-volume1.7z"));
    // Nothing whose name begins with cor- may remain in the temp folder after the install. The
    // backslash in the search ties the text to the start of a name.
    for (const auto& item : TakeTreeSnapshot(TestRunFolder() + "\\temp", true))
        EXPECT_EQ(std::string::npos, item.first.find("\\cor-")) << "left behind: " << item.first;

    // An archive under its own name that is the installed name is another
    // archive: refused, with the name.
    const std::string named = mFolder / "downloads\\hl1-crossfire-volume1.7z";
    // The bytes are the same as those installed, yet it counts as another archive: the decision
    // rests on which file the installed name came from and not on its content.
    ASSERT_TRUE(CopyFileA(mArchive.c_str(), named.c_str(), FALSE));
    const ProgramRun taken = RunCor("install \"" + named + "\"");
    EXPECT_EQ(1, taken.status);
    EXPECT_EQ("cor: install: hl1-crossfire-volume1.7z is installed from another archive; nothing was written: "
              "uninstall hl1-crossfire-volume1.7z first, or rename hl1-crossfire-volume1.7z\n",
              taken.errors);
}

// cor speaks UTF-8 to the library and its JSON, and the ANSI code page
// (1252 under Wine) on the console: a name with "\xE9" in that code page
// installs, lists, shows its maps and uninstalls under its own name.
TEST_F(CorRoundTrip, ANameBeyondAsciiKeepsItsCharactersThroughEveryCommand)
{
    // The same name in two encodings: é is the one byte E9 in code page 1252 and the two bytes C3
    // A9 in UTF-8. The first form is used for files, arguments and console output, the second for
    // what is read from JSON. The dot after the escape ends it; a hex digit there would be read as
    // part of it.
    const std::string ansiName = "hl1-caf\xE9.7z";
    const std::string utf8Name = "hl1-caf\xC3\xA9.7z";
    ASSERT_TRUE(CopyFileA(mArchive.c_str(), (mFolder / ("downloads\\" + ansiName)).c_str(), FALSE));
    // The / of ScratchFolder binds tighter than +, so the inner parentheses are needed to join the
    // folder and the name first.
    const ProgramRun install = RunCor("install \"" + mFolder / ("downloads\\" + ansiName) + "\"");
    ASSERT_EQ(0, install.status) << install.errors;
    EXPECT_EQ("Installed " + ansiName + " for gordon\n", install.output);
    EXPECT_EQ("VBSP two", ReadFileBytes(SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\" +
                                        ansiName + "\\maps\\crossfire2.bsp"));
    const JsonValue list = ReadJson(RunCor("list --json").output);
    ASSERT_EQ(1u, list["installations"].items.size());
    // The list shows the UTF-8 form although the name was given in the code page, so it was
    // converted on its way and not copied byte by byte.
    EXPECT_EQ(utf8Name, list["installations"][0]["name"].text);
    // Two of the three files in the archive are maps; readme.txt is not counted.
    EXPECT_EQ(2u, ReadJson(RunCor("maps " + ansiName + " --json").output)["maps"].items.size());
    const ProgramRun uninstall = RunCor("uninstall " + ansiName + " --json");
    EXPECT_EQ(0, uninstall.status) << uninstall.errors;
    EXPECT_EQ(utf8Name, ReadJson(uninstall.output)["installation"].text);
    EXPECT_EQ(0u, ReadJson(RunCor("list --json").output)["installations"].items.size());
}

// One file name with a character that code page 1252 lacks, for each command that takes a file.
// The paths are wide strings because the name cannot be written in any other way here.
struct UnholdableNameCase {
    const char* name;
    const wchar_t* command; // the file's path follows it, then options
    const wchar_t* file;
    const char* lookalike;  // what best fit would make of the name, made beside it; null: none
    // Appended straight after the closing quote of the path, so it brings its own leading space.
    const wchar_t* options;
};

// A name the ANSI code page cannot hold comes to cor intact through the
// wide command line, and is refused there: best fit would turn "łodz" into
// "lodz" and install the file of that name lying beside it.
const UnholdableNameCase kUnholdableNameCases[] = {
    {"install_best_fit", L"install", L"hl1-\u0142odz.7z", "hl1-lodz.7z", L""},
    {"install_cjk", L"install", L"hl1-\u5730\u56FE.7z", nullptr, L""},
    {"install_map_best_fit", L"install-map", L"\u0142odz.bsp", "lodz.bsp", L" --game hl2"},
    {"install_map_cjk", L"install-map", L"\u5730\u56FE.bsp", nullptr, L" --game hl2"},
};

// CorRoundTrip does the setup, and WithParamInterface adds the parameter without a second test
// base class.
class CorUnholdableName : public CorRoundTrip, public testing::WithParamInterface<UnholdableNameCase> {};

TEST_P(CorUnholdableName, IsRefusedAndNothingIsInstalled)
{
    const UnholdableNameCase& c = GetParam();
    // WideToAnsi answers with the text "<null>" when the code page cannot hold the name. On a
    // machine whose code page can, such as one for Polish with ł, there is nothing to refuse and
    // the case is skipped.
    if (WideToAnsi(c.file) != "<null>") {
        GTEST_SKIP() << "code page " << GetACP() << " holds " << c.name;
    }
    const std::string downloads = mFolder / "downloads";
    const std::wstring file = AnsiToWide(downloads) + L"\\" + c.file;
    // Needs the wide function: CopyFileA would have to take the name in the code page, which is
    // what cannot be done.
    ASSERT_TRUE(CopyFileW(AnsiToWide(mArchive).c_str(), file.c_str(), FALSE));
    // With this file in place, a cor that let Windows pick the nearest letter would find a real
    // archive and install it. Without it the run would fail just because no such file exists, and
    // the test would prove nothing.
    if (c.lookalike) {
        ASSERT_TRUE(CopyFileA(mArchive.c_str(), (downloads + "\\" + c.lookalike).c_str(), FALSE));
    }
    // Taken after the files above are in place, so that they do not count as changes.
    const TreeSnapshot steamBefore = TakeTreeSnapshot(mFolder.Path());
    const TreeSnapshot dataBefore = TakeTreeSnapshot(AppData());

    const ProgramRun run = RunCorWide(std::wstring(c.command) + L" \"" + file + L"\"" + c.options);
    EXPECT_EQ(1, run.status) << run.output;
    // The reason is checked along with the status, since a plain "file not found" would also end
    // with 1.
    EXPECT_NE(std::string::npos, run.errors.find("cannot hold")) << run.errors;
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(steamBefore, TakeTreeSnapshot(mFolder.Path())));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(dataBefore, TakeTreeSnapshot(AppData())));
}

INSTANTIATE_TEST_SUITE_P(Names, CorUnholdableName, testing::ValuesIn(kUnholdableNameCases),
                         [](const testing::TestParamInfo<UnholdableNameCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(CorRoundTrip, InstallsListsRatesPlaysVerifiesAndUninstalls)
{
    // The steps build on each other: the ratings need the installation, verify needs files that
    // are still untouched, and the damage done to them comes after play. A new step has to go
    // where its state is right.
    const ProgramRun install = RunCor("install \"" + mArchive + "\"");
    ASSERT_EQ(0, install.status) << install.errors;
    EXPECT_EQ("Installed hl1-crossfire-pack.7z for gordon\n", install.output);
    EXPECT_EQ("", install.errors) << "no progress bar when standard error is a file";
    EXPECT_EQ("VBSP two", ReadFileBytes(mTarget + "\\maps\\crossfire2.bsp"));

    const std::string listed = RunCor("list --json").output;
    const JsonValue list = ReadJson(listed);
    EXPECT_EQ(1, list["format"].number);
    ASSERT_EQ(1u, list["installations"].items.size()) << listed;
    EXPECT_EQ("hl1-crossfire-pack.7z", list["installations"][0]["name"].text);
    EXPECT_EQ("hl", list["installations"][0]["game"].text);
    EXPECT_EQ(4, list["installations"][0]["mod_type"]["number"].number);
    EXPECT_EQ("bundle", list["installations"][0]["mod_type"]["name"].text);
    // The time of the install is different in each run, so its length is checked and not its text.
    EXPECT_EQ(16u, list["installations"][0]["installed"].text.size());
    // The three files from the archive have 8, 10 and 9 bytes, 27 together. liblist.gam is written
    // by the install and counts as well; its size is read from the disk, so a change of its
    // wording does not break this line.
    const size_t placed = std::strlen("VBSP two") + std::strlen("VBSP three") + std::strlen("Two maps.") +
                          ReadFileBytes(mTarget + "\\liblist.gam").size();
    EXPECT_EQ(static_cast<double>(placed), list["installations"][0]["size"].number) << "the bytes placed and written";
    // Options may come before the command.
    EXPECT_EQ(0u, RunCor("--json --user alyx list")
                      .output.find("{\n  \"format\": 1,\n  \"user\": \"alyx\",\n  \"installations\": []"));

    // The map is named without its extension here and with it in the next command; both have to
    // find crossfire3.bsp.
    const ProgramRun rate = RunCor("rate hl1-crossfire-pack.7z crossfire3 200");
    EXPECT_EQ(0, rate.status) << rate.errors;
    EXPECT_EQ("Rated crossfire3 in hl1-crossfire-pack.7z: 200\n", rate.output) << rate.errors;
    const ProgramRun playedRun = RunCor("played hl1-crossfire-pack.7z crossfire3.bsp --json");
    EXPECT_EQ(0, playedRun.status) << playedRun.errors;
    const JsonValue played = ReadJson(playedRun.output);
    EXPECT_EQ(1, played["format"].number);
    EXPECT_EQ("hl1-crossfire-pack.7z", played["installation"].text);
    EXPECT_EQ("gordon", played["user"].text);
    ASSERT_EQ(1u, played["maps"].items.size());
    EXPECT_EQ("crossfire3.bsp", played["maps"][0]["map"].text);
    EXPECT_EQ(16u, played["maps"][0]["played"].text.size());
    // played changes the date and leaves the rating of 200 from the step before as it was.
    EXPECT_EQ(200, played["maps"][0]["rating"].number);
    const ProgramRun unknownMap = RunCor("rate hl1-crossfire-pack.7z dust2 5");
    EXPECT_EQ(1, unknownMap.status);
    EXPECT_EQ("cor: no map matching \"dust2\" in hl1-crossfire-pack.7z\n", unknownMap.errors);
    const JsonValue maps = ReadJson(RunCor("maps hl1-crossfire-pack.7z --json").output);
    ASSERT_EQ(2u, maps["maps"].items.size());
    EXPECT_EQ("crossfire2.bsp", maps["maps"][0]["map"].text);
    // A map not yet played has null for the date and 0 for the rating. The values of crossfire3
    // below show that both changes were stored by earlier runs of cor and read back by this one.
    EXPECT_EQ(JsonValue::eNULL, maps["maps"][0]["played"].kind);
    EXPECT_EQ(0, maps["maps"][0]["rating"].number);
    EXPECT_EQ("crossfire3.bsp", maps["maps"][1]["map"].text);
    EXPECT_EQ(16u, maps["maps"][1]["played"].text.size());
    EXPECT_EQ(200, maps["maps"][1]["rating"].number);
    // The report shows the map that the library changed, named in any letter case.
    const JsonValue rated = ReadJson(RunCor("rate hl1-crossfire-pack.7z CROSSFIRE2 7 --json").output);
    ASSERT_EQ(1u, rated["maps"].items.size());
    EXPECT_EQ("crossfire2.bsp", rated["maps"][0]["map"].text);
    EXPECT_EQ(7, rated["maps"][0]["rating"].number);

    // A bundle starts as a mod, at the map named.
    const JsonValue play = ReadJson(RunCor("play hl1-crossfire-pack.7z --map crossfire3.bsp --json").output);
    EXPECT_EQ("hl", play["game"].text);
    EXPECT_EQ(4, play["mod_type"]["number"].number);
    EXPECT_EQ("crossfire3", play["map"].text);
    EXPECT_TRUE(WaitUntil([&] {
        return ReadFileBytes(mSteam.SteamCommandLog()).find("-applaunch 70 -game") != std::string::npos;
    }, 10000));
    // The wait above ended when the start of the line was in the log. 70 is Steam's number for
    // Half-Life, -game names the installation as a mod, and +map loads the map without its
    // extension.
    EXPECT_NE(std::string::npos, ReadFileBytes(mSteam.SteamCommandLog()).find("+map \"crossfire3\""))
        << ReadFileBytes(mSteam.SteamCommandLog());
    // Without a map named, it starts its first one and says which.
    EXPECT_EQ("crossfire2", ReadJson(RunCor("play hl1-crossfire-pack.7z --json").output)["map"].text);

    // Every placed file, and the liblist.gam the install wrote, is checked
    // by its size and CRC-32: one deleted, one cut short.
    const ProgramRun verified = RunCor("verify hl1-crossfire-pack.7z --json");
    EXPECT_EQ(0, verified.status) << verified.errors;
    // The three files from the archive and the liblist.gam that the install added make four.
    EXPECT_EQ(4, ReadJson(verified.output)["checked"].number);
    // The first damage. The message is checked after one file and again after two, because its
    // verb changes: "1 of 4 ... is" and "2 of 4 ... are".
    DeleteFileA((mTarget + "\\maps\\crossfire3.bsp").c_str());
    EXPECT_EQ("cor: 1 of 4 placed files of hl1-crossfire-pack.7z is missing or changed\n",
              RunCor("verify hl1-crossfire-pack.7z").errors);
    // Three bytes in place of nine, so the file is still there and has to be listed under changed
    // and not under missing.
    WriteTextFile(mTarget + "\\readme.txt", "Two");
    const ProgramRun broken = RunCor("verify hl1-crossfire-pack.7z");
    EXPECT_EQ(1, broken.status);
    EXPECT_NE(std::string::npos, broken.output.find("missing:\n  " + mTarget + "\\maps\\crossfire3.bsp\n"))
        << broken.output;
    EXPECT_NE(std::string::npos, broken.output.find("changed:\n  " + mTarget + "\\readme.txt\n")) << broken.output;
    EXPECT_EQ("cor: 2 of 4 placed files of hl1-crossfire-pack.7z are missing or changed\n", broken.errors);
    // With --json the report is the one document; the failure stays on
    // standard error alone.
    const ProgramRun brokenJson = RunCor("verify hl1-crossfire-pack.7z --json");
    EXPECT_EQ(1, brokenJson.status);
    // The first and the last place of the word are the same, so it occurs once: a second document
    // for the failure after the report would make the output unreadable as JSON.
    EXPECT_EQ(brokenJson.output.find("\"format\""), brokenJson.output.rfind("\"format\"")) << brokenJson.output;
    // Just readme.txt; the deleted map is in the report's other list.
    EXPECT_EQ(1u, ReadJson(brokenJson.output)["changed"].items.size()) << brokenJson.output;

    const ProgramRun uninstall = RunCor("uninstall hl1-crossfire-pack.7z --json");
    EXPECT_EQ(0, uninstall.status) << uninstall.errors;
    EXPECT_TRUE(ReadJson(uninstall.output)["removed"].flag) << uninstall.output;
    EXPECT_FALSE(PathExists(mTarget));
    EXPECT_EQ(1, RunCor("maps hl1-crossfire-pack.7z").status);
    // Uninstalling twice is a failure with a message. It offers no other name, since gordon has no
    // installation left that could be meant.
    const ProgramRun again = RunCor("uninstall hl1-crossfire-pack.7z");
    EXPECT_EQ(1, again.status);
    EXPECT_EQ("cor: no installation hl1-crossfire-pack.7z for gordon\n", again.errors);
}

// A pack two users installed: the first uninstall says that its folder
// stays for the other, the last removes it and says nothing more.
TEST_F(CorRoundTrip, UninstallSaysWhatStaysForAnotherUser)
{
    // The second install finds the folder already filled by the first and still succeeds, which
    // leaves two records for one folder. Each user has to give up its own before the files go.
    for (const std::string user : {"gordon", "alyx"})
        ASSERT_EQ(0, RunCor("install \"" + mArchive + "\" --user " + user).status) << user;
    const ProgramRun first = RunCor("uninstall hl1-crossfire-pack.7z --user gordon");
    EXPECT_EQ(0, first.status) << first.errors;
    EXPECT_NE(std::string::npos,
              first.output.find("Removed hl1-crossfire-pack.7z of gordon; " + mTarget +
                                " stays: another installation holds it too"))
        << first.output;
    // The path in the message is not enough: the files have to be there too, since alyx still has
    // the installation in her list.
    EXPECT_TRUE(PathExists(mTarget + "\\maps\\crossfire2.bsp"));
    const ProgramRun last = RunCor("uninstall hl1-crossfire-pack.7z --user alyx");
    EXPECT_EQ(0, last.status) << last.errors;
    EXPECT_EQ(std::string::npos, last.output.find("stays")) << last.output;
    EXPECT_FALSE(PathExists(mTarget));
}

// Records written by hand that name a game's own folder: the folder stays,
// and cor says which path stayed and why, not that a file is in use.
// A script that asks for JSON gets a failure as one document on standard
// output too, beside the line a person reads; a mistyped installation name
// gets the nearest one the user has.
TEST_F(CorRoundTrip, FailuresWithJsonAreADocumentAndNameTheNearestInstallation)
{
    // The one installation the user has, which the misspelt names below are compared with.
    ASSERT_EQ(0, RunCor("install \"" + mArchive + "\"").status);
    const ProgramRun mistyped = RunCor("maps hl1-crosfire-pack.7z --json");
    EXPECT_EQ(1, mistyped.status);
    EXPECT_EQ("cor: no installation hl1-crosfire-pack.7z for gordon; did you mean \"hl1-crossfire-pack.7z\"?\n",
              mistyped.errors);
    const JsonValue failure = ReadJson(mistyped.output);
    EXPECT_EQ(1, failure["format"].number) << mistyped.output;
    EXPECT_EQ(COR_NOT_INSTALLED, failure["error"]["status"].number) << mistyped.output;
    EXPECT_EQ(COR_NOT_INSTALLED, failure["error"]["cause"].number) << mistyped.output;
    // The message in the document carries the prefix "cor: " too and has no line break at its end,
    // so the two differ by that one character.
    EXPECT_EQ(mistyped.errors, failure["error"]["message"].text + "\n");
    EXPECT_EQ("cor: no installation hl1-crossfire-pack for gordon; did you mean \"hl1-crossfire-pack.7z\"?\n",
              RunCor("uninstall hl1-crossfire-pack").errors);
    // A name unlike any installed one gets no suggestion; offering the only installation there is
    // would mislead.
    EXPECT_EQ("cor: no installation nothing-like-it.7z for gordon\n", RunCor("verify nothing-like-it.7z").errors);

    // cor's own refusals carry no status of the library; a command line that
    // does not parse gets its first line as the message.
    const char* const refusals[] = {"install a.7z --sha256 00 --json", "--json instal a.7z"};
    for (const char* arguments : refusals) {
        const ProgramRun refused = RunCor(arguments);
        EXPECT_EQ(2, refused.status) << arguments;
        const JsonValue document = ReadJson(refused.output);
        EXPECT_EQ(JsonValue::eNULL, document["error"]["status"].kind) << refused.output;
        EXPECT_EQ(JsonValue::eNULL, document["error"]["cause"].kind) << refused.output;
        // What follows the first line break, the usage or the pointer at the help, is for people
        // and stays out of the document.
        EXPECT_EQ(refused.errors.substr(0, refused.errors.find('\n')), document["error"]["message"].text);
    }
}

// The README's examples of cor's JSON by command: "    cor <command> ..."
// and the indented document below it; a failure's under "error".
std::map<std::string, JsonValue> ReadmeJsonExamples()
{
    // CRs are taken out first, because the headings are searched for with plain line feeds around
    // them.
    const std::string readme = WithoutCr(ReadFileBytes(COR_README));
    const size_t start = readme.find("\n### JSON\n");
    // The section runs from its heading to the next one of two #. A heading of three does not end
    // it, as "\n## " needs a space after the second #. With no heading after it, find returns npos
    // and the section reaches the end of the file. A README without the JSON heading makes substr
    // throw, which fails the test.
    std::istringstream lines(readme.substr(start, readme.find("\n## ", start + 1) - start));
    std::map<std::string, JsonValue> examples;
    std::string line;
    std::string command;
    std::string document;
    // Ends the example being read. It is kept when there was both a command and a document, so a
    // command shown without output is passed over. A document with an "error" key goes under that
    // name and not under its command's, and a later example for the same key replaces the earlier
    // one.
    const auto finish = [&] {
        if (!command.empty() && !document.empty()) {
            const JsonValue example = ReadJson(document);
            examples[example["error"].kind == JsonValue::eINVALID ? command : "error"] = example;
        }
        command.clear();
        document.clear();
    };
    while (std::getline(lines, line)) {
        // Tested before the plain indented lines, because a command line is indented by the same
        // four spaces and would otherwise be added to the document above it.
        if (line.compare(0, 8, "    cor ") == 0) {
            finish();
            // The word after cor: "    cor list --json" gives "list". When nothing follows the
            // word, find returns npos and substr takes the rest of the line.
            command = line.substr(8, line.find(' ', 8) - 8);
        } else if (!command.empty() && line.compare(0, 4, "    ") == 0) {
            document += line + "\n";
        } else {
            // Any other line ends the example, an empty one too. The document therefore has to
            // follow its command without a blank line between them, and must not contain one.
            finish();
        }
    }
    // The section may end with an example, and then no further line comes that would end it.
    finish();
    return examples;
}

// The keys of a document with the objects and lists they lie in
// ("maps.[].rating"): what two documents whose values differ share.
void CollectKeys(const JsonValue& value, const std::string& at, std::set<std::string>& keys)
{
    // The path is handed down with its dot already in place. {"maps": [{"map": "a", "rating": 0}]}
    // gives "maps", "maps.[].map" and "maps.[].rating". A key counts even when its value is null,
    // but plain values add nothing of their own.
    if (value.kind == JsonValue::eOBJECT) {
        for (const auto& field : value.fields) {
            keys.insert(at + field.first);
            CollectKeys(field.second, at + field.first + ".", keys);
        }
    } else if (value.kind == JsonValue::eLIST) {
        // All items share the path "[].", so the keys of a long list and of a short one are the
        // same in the set. An empty list adds nothing below its own key, so it does not match an
        // example that has items.
        for (const JsonValue& item : value.items)
            CollectKeys(item, at + "[].", keys);
    }
}

std::set<std::string> KeysOf(const JsonValue& document)
{
    std::set<std::string> keys;
    CollectKeys(document, "", keys);
    return keys;
}

// Readers copy the README's documents into their scripts: every one has
// the keys of what cor writes for that command on a Steam installation.
TEST_F(CorRoundTrip, TheReadmesJsonExamplesHaveTheKeysOfTheRealOutputs)
{
    // A second thing to install, for the example of install-map; the archive of the fixture serves
    // the others.
    const std::string map = mFolder / "downloads\\lighthouse.bsp";
    WriteTextFile(map, "VBSP lighthouse");
    LoopbackHttpServer server;
    HttpResource pack;
    pack.path = "/pack.7z";
    pack.size = 1000;
    server.Serve(pack);
    // The status is 0 unless a case gives another, which just the example of a failure does.
    struct ExampleRun {
        const char* example;
        std::string arguments;
        int status = 0;
    };
    // The order is part of the test. The installation has to exist before it is listed, played and
    // verified; backup writes the gordon.7z that restore reads; uninstall comes after all that
    // need the installation. cleanup may follow it, since it does not fail for a name that is no
    // longer installed.
    const ExampleRun runs[] = {
        {"install", "install \"" + mArchive + "\""},
        {"install-map", "install-map \"" + map + "\" --game hl2"},
        {"inspect", "inspect \"" + mArchive + "\""},
        {"list", "list"},
        {"maps", "maps hl1-crossfire-pack.7z"},
        {"played", "played hl1-crossfire-pack.7z crossfire2"},
        {"play", "play hl1-crossfire-pack.7z --map crossfire2"},
        {"verify", "verify hl1-crossfire-pack.7z"},
        {"backup", "backup \"" + mFolder.Path() + "\""},
        {"restore", "restore \"" + mFolder / "gordon.7z" + "\" --force"},
        {"download", "download " + server.Url(pack.path) + " \"" + mFolder / "pack.7z" + "\""},
        {"steam", "steam"},
        {"version", "version"},
        {"uninstall", "uninstall hl1-crossfire-pack.7z"},
        {"cleanup", "cleanup hl1-crossfire-pack.7z"},
        {"error", "maps hl1-crosfire-pack.7z", 1},
    };
    const std::map<std::string, JsonValue> examples = ReadmeJsonExamples();
    // Equal numbers here, together with the lookup of every run below, mean that the README has no
    // example that goes unchecked.
    EXPECT_EQ(std::size(runs), examples.size());
    for (const ExampleRun& run : runs) {
        const ProgramRun real = RunCor(run.arguments + " --json");
        EXPECT_EQ(run.status, real.status) << run.arguments << "\n" << real.errors;
        // Stops before examples.at, which would throw for a missing key and say less about the
        // cause.
        ASSERT_EQ(1u, examples.count(run.example)) << "no README example of " << run.example;
        EXPECT_EQ(KeysOf(examples.at(run.example)), KeysOf(ReadJson(real.output))) << run.arguments << "\n"
                                                                                    << real.output;
    }
}

// Here the record's Files names cstrike, the folder of a game of its own that no install placed.
// Removing what the record names would delete that game.
TEST_F(CorRoundTrip, UninstallNamesThePathItKeptOfRecordsWrittenByHand)
{
    const std::string content = SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\cstrike";
    WriteTextFile(content + "\\liblist.gam", "game \"Counter-Strike\"");
    const std::string records = AppData() + "\\Corvan\\Installed\\gordon\\cstrike";
    WriteTextFile(records + "\\Files", RecordBytes(content));
    // The empty file says by its name alone which game and what kind of installation the record is
    // for.
    WriteTextFile(records + "\\Corvan\\hl.HL1_MOD", "");

    const ProgramRun run = RunCor("uninstall cstrike");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(0u, run.errors.find("cor: uninstall: cstrike stays listed; not removed: " + content + " (not placed"))
        << run.errors;
    EXPECT_TRUE(PathExists(content + "\\liblist.gam"));
    // The record stays as well, in line with the message that cstrike is still listed.
    EXPECT_TRUE(PathExists(records + "\\Files"));
}

// No archive installs as a map pack; its records are what an earlier
// release wrote.
TEST_F(CorRoundTrip, PlayWithoutAMapStartsTheFirstMapOfAPack)
{
    const std::string maps = SteamSandbox::GameFolder(mSteam.Root(), "Half-Life 2") + "\\hl2\\maps";
    const std::string records = AppData() + "\\Corvan\\Installed\\gordon\\hl2-duel-maps.7z";
    // An empty marker again: hl2 is the game and map_pack the kind, which the report below gives
    // as number 2.
    WriteTextFile(records + "\\Corvan\\hl2.map_pack", "");
    std::string lines;
    // Each entry takes five lines: the path, a line of 17 spaces, a 0 and two empty ones. The
    // folder comes first and the maps follow in the order that play has to keep. It has to pass
    // over the folder to find duel_alpha.
    for (const std::string& path : {maps, maps + "\\duel_alpha.bsp", maps + "\\duel_omega.bsp"})
        lines += path + "\n                 \n0\n\n\n";
    WriteTextFile(records + "\\Files", lines);

    const ProgramRun play = RunCor("play hl2-duel-maps.7z --json");
    ASSERT_EQ(0, play.status) << play.errors;
    EXPECT_EQ(2, ReadJson(play.output)["mod_type"]["number"].number);
    EXPECT_EQ("duel_alpha", ReadJson(play.output)["map"].text);
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(mSteam.SteamCommandLog()).find("+map") != std::string::npos; },
                          10000));
    const std::string started = ReadFileBytes(mSteam.SteamCommandLog());
    EXPECT_NE(std::string::npos, started.find("duel_alpha")) << started;
    // The report could name the right map while the launch used another, so the log is checked for
    // both names.
    EXPECT_EQ(std::string::npos, started.find("duel_omega")) << started;
}

// Blue Shift loads installations only from a pak file that launching builds
// in its content folder; cleanup takes that file away again.
TEST_F(CorRoundTrip, CleanupRemovesThePakFileThatPlayBuilt)
{
    // The prefix bs stands for Blue Shift, which the sandbox keeps in its third library.
    const std::string pack = mFolder / "downloads\\bs-pack.7z";
    ASSERT_EQ(0, MakeFixtureArchive(pack, "7zr", {FixtureFile("maps\\ba_a.bsp", "VBSP a")}));
    ASSERT_EQ(0, RunCor("install \"" + pack + "\"").status);
    const std::string content = SteamSandbox::GameFolder(mSteam.ThirdLibrary(), "Half-Life") + "\\bshift";
    ASSERT_EQ(0, RunCor("play bs-pack.7z --map ba_a").status);
    // Checks the precondition: if play had built no pak file, the check after cleanup would pass
    // without showing anything.
    ASSERT_TRUE(PathExists(content + "\\pak0.pak"));

    const ProgramRun cleanup = RunCor("cleanup bs-pack.7z --json");
    EXPECT_EQ(0, cleanup.status) << cleanup.errors;
    EXPECT_EQ("bs-pack.7z", ReadJson(cleanup.output)["name"].text);
    EXPECT_FALSE(PathExists(content + "\\pak0.pak"));

    // The library does not tell whether anything was there: the report claims
    // no removal, of a name that has nothing to remove least of all.
    const ProgramRun nonsense = RunCor("cleanup no-such-thing --json");
    EXPECT_EQ(0, nonsense.status) << nonsense.errors;
    // eINVALID is what the reader gives for a key that is not there at all, as opposed to eNULL
    // for one that is written as null. The report must not have this key.
    EXPECT_EQ(JsonValue::eINVALID, ReadJson(nonsense.output)["removed"].kind) << nonsense.output;
}

TEST_F(CorRoundTrip, SteamShowsWhatTheStorePreferencesFind)
{
    const ProgramRun run = RunCor("steam --json");
    ASSERT_EQ(0, run.status) << run.errors;
    const JsonValue steam = ReadJson(run.output);
    // Steam keeps its own folder lower-cased in the registry, its libraries
    // as written: every path is shown as the file system names it.
    EXPECT_EQ(mSteam.Root(), steam["steam_folder"].text);
    EXPECT_EQ(mSteam.SteamExe(), steam["steam_exe"].text);
    EXPECT_EQ(mSteam.SourceModsFolder(), steam["sourcemods_folder"].text);
    EXPECT_EQ(3u, steam["libraries"].items.size());
    EXPECT_EQ(mSteam.Root(), steam["libraries"][0].text);
    EXPECT_EQ(mSteam.SecondLibrary(), steam["libraries"][1].text);
    ASSERT_EQ(JsonValue::eLIST, steam["games"].kind);
    // Nothing is assumed about the order of the games. The flag is needed because the checks for
    // Half-Life sit inside the loop, and without it they would be passed over silently if the game
    // were not listed.
    bool foundHalfLife = false;
    for (const JsonValue& game : steam["games"].items) {
        // Holds for each game listed, so a caller can use the folder without looking whether it
        // exists.
        EXPECT_TRUE(IsFolder(game["maps_folder"].text)) << game["name"].text;
        if (game["name"].text == "hl") {
            foundHalfLife = true;
            EXPECT_EQ(70, game["id"].number);
            EXPECT_EQ(SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\valve\\maps",
                      game["maps_folder"].text);
        }
    }
    EXPECT_TRUE(foundHalfLife);
    EXPECT_EQ(2u, steam["users"].items.size());
    // gordon comes first, and he is also the user that cor takes when --user is not given, as the
    // other tests show.
    EXPECT_EQ("gordon", steam["users"][0].text);
    EXPECT_EQ("alyx", steam["users"][1].text);
}

TEST_F(CorRoundTrip, InstallsASingleMapWithALogAndBacksUpTheRecords)
{
    const std::string map = mFolder / "downloads\\lighthouse.bsp";
    WriteTextFile(map, "VBSP lighthouse");
    // Given by its full path, so it does not matter which folder cor runs in.
    const std::string log = mFolder / "install.log";
    const ProgramRun run = RunCor("install-map \"" + map + "\" --game hl2 --user alyx --log \"" + log + "\"");
    ASSERT_EQ(0, run.status) << run.errors;
    // The line names the game by its title and not as hl2, and gives the folder that the map went
    // into: one named after the map, below the game's folder.
    EXPECT_EQ("Installed lighthouse.bsp for Half-Life 2 into " +
                  SteamSandbox::GameFolder(mSteam.Root(), "Half-Life 2") + "\\lighthouse\\maps for alyx\n",
              run.output);
    const ProgramRun unknownGame = RunCor("install-map \"" + map + "\" --game hl9 --user alyx");
    EXPECT_EQ(2, unknownGame.status);
    EXPECT_EQ(0u, unknownGame.errors.find("cor: unknown game \"hl9\"; the games: hl2, ")) << unknownGame.errors;
    EXPECT_NE(std::string::npos, unknownGame.errors.find(", hl, ")) << unknownGame.errors;
    // The log begins with the command that was run. The file is read after the second, refused
    // run, which was given no --log.
    EXPECT_EQ(0u, ReadFileBytes(log).find("Running command: cmd /c ")) << ReadFileBytes(log);
    // The installation is called after the map without .bsp, while the map in it keeps the
    // extension.
    const JsonValue maps = ReadJson(RunCor("maps lighthouse --user alyx --json").output);
    EXPECT_EQ("lighthouse.bsp", maps["maps"][0]["map"].text);

    // backup takes a folder and names the file itself after the user, so the records of several
    // users can go into the same folder.
    const ProgramRun backup = RunCor("backup \"" + mFolder.Path() + "\" --user alyx --json");
    EXPECT_EQ(0, backup.status) << backup.errors;
    EXPECT_TRUE(IsFolder(mFolder.Path()) && PathExists(mFolder / "alyx.7z"));
    EXPECT_EQ(Lower(mFolder / "alyx.7z"), Lower(ReadJson(backup.output)["backup"].text)) << backup.output;

}

// What happens to the records between the backup and the restore.
enum class AfterBackup { kRecordsLost, kMapPlayed };

// One way in which the records may differ from the backup, and what restore has to do then. status
// and backupsRecords are separate, since a run could report success and still leave the wrong
// records.
struct RestoreCase {
    const char* name;
    AfterBackup change;
    const char* options;    // after "restore <backup>"
    int status;
    bool backupsRecords;    // the installation holds the backup's records afterwards
    const char* error;      // the start of cor's message, after "cor: "
};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter;
// otherwise it would list the bytes of the struct. It has to stay in the same namespace as the
// struct to be found.
void PrintTo(const RestoreCase& test, std::ostream* out)
{
    *out << test.name;
}

class CorRestoreFixture : public CorRoundTrip {
protected:
    // The user is fixed, so the helpers of this fixture work on gordon's installations alone.
    std::string Records(const std::string& installed) const
    {
        return AppData() + "\\Corvan\\Installed\\gordon\\" + installed;
    }

    // Installs a map as a mod of its own for gordon, dated as an
    // installation of long ago, so that a date the restore makes up shows.
    void InstallMap(const std::string& name)
    {
        // An ASSERT in here leaves this function and not the test that calls it, and it needs a
        // function that returns nothing.
        const std::string map = mFolder / ("downloads\\" + name + ".bsp");
        WriteTextFile(map, "VBSP " + name);
        // Calls the library in this process and not through cor.exe. The records are the same,
        // since both use the same application data folder.
        ASSERT_EQ(0, InstallBSP(map.c_str(), "gordon", "hl2", nullptr, nullptr));
        const std::string marker = Records(name) + "\\Corvan\\hl2.bundle";
        ASSERT_TRUE(PathExists(marker));
        // The third value is the day of the week, which SystemTimeToFileTime ignores, so this is 2
        // January 2020, 03:04:05 in UTC.
        const SYSTEMTIME longAgo = {2020, 1, 3, 2, 3, 4, 5, 0};
        FILETIME time;
        SystemTimeToFileTime(&longAgo, &time);
        // The right to write attributes is all that SetFileTime needs, and OPEN_EXISTING keeps the
        // call from creating a marker that the install did not write.
        const HANDLE file = CreateFileA(marker.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        // Sets the time of creation and the time of the last change and leaves that of the last
        // access alone. The date that cor lists follows from this file, which the test checks
        // before it goes on.
        SetFileTime(file, &time, nullptr, &time);
        CloseHandle(file);
    }

    // Asks cor itself for the date and does not read the marker. An installation that is not
    // listed gives an empty text, which matches no real date and so fails the comparison.
    std::string InstalledDate(const std::string& installed)
    {
        const JsonValue list = ReadJson(RunCor("list --json").output);
        for (const JsonValue& item : list["installations"].items)
            if (item["name"].text == installed)
                return item["installed"].text;
        return "";
    }
};

class CorRestore : public CorRestoreFixture, public testing::WithParamInterface<RestoreCase> {};

// A backup goes back over records lost or broken since; records changed
// since it was made are kept unless --force says otherwise.
TEST_P(CorRestore, PutsTheBackupBackUnlessRecordsAreNewer)
{
    const RestoreCase& test = GetParam();
    InstallMap("lighthouse");
    // The records as they go into the backup, byte for byte; the state after the restore is
    // measured against them.
    const std::string backedUp = ReadFileBytes(Records("lighthouse") + "\\Files");
    const std::string date = InstalledDate("lighthouse");
    // Stops before the last digit of the day: 03:04 in UTC on the 2nd is still the 1st in time
    // zones further west.
    ASSERT_EQ(0u, date.find("2020-01-0")) << date;
    ASSERT_EQ(0, RunCor("backup \"" + mFolder.Path() + "\"").status);
    const std::string backup = mFolder / "gordon.7z";

    if (test.change == AfterBackup::kRecordsLost)
        RemoveTree(Records("lighthouse"));
    else
        ASSERT_EQ(0, SetMapAsPlayed("lighthouse", "lighthouse", "gordon"));
    // The state just before the restore, expected again when restore refuses. After the loss there
    // is no such file, but that case expects the backup's bytes instead.
    const std::string changed = ReadFileBytes(Records("lighthouse") + "\\Files");
    InstallMap("lamp"); // installed after the backup: no restore touches it
    // Kept to show that the restore works on single installations and does not replace everything
    // the user has.
    const std::string lamp = ReadFileBytes(Records("lamp") + "\\Files");

    const ProgramRun run = RunCor("restore \"" + backup + "\" " + test.options + " --json");
    EXPECT_EQ(test.status, run.status) << run.errors;
    if (test.status == 0) {
        EXPECT_EQ("", run.errors);
        const JsonValue report = ReadJson(run.output);
        EXPECT_EQ("gordon", report["user"].text);
        // One name and not two: the lamp was not in the backup, so it is not reported as restored.
        ASSERT_EQ(1u, report["restored"].items.size()) << run.output;
        EXPECT_EQ("lighthouse", report["restored"][0].text);
    } else {
        EXPECT_EQ(0u, run.errors.find(std::string("cor: ") + test.error)) << run.errors;
        const JsonValue failure = ReadJson(run.output)["error"];
        EXPECT_EQ(run.errors, failure["message"].text + "\n");
        // The refusal comes with a status of the library as a number, unlike those in which cor
        // rejects a command line and writes null.
        EXPECT_EQ(JsonValue::eNUMBER, failure["status"].kind) << run.output;
    }
    EXPECT_EQ(test.backupsRecords ? backedUp : changed, ReadFileBytes(Records("lighthouse") + "\\Files"));
    // The date rests on the time of the marker file. After the records were lost, it can be the
    // old one just if the restore brought the time back along with the content.
    EXPECT_EQ(date, InstalledDate("lighthouse"));
    EXPECT_EQ(lamp, ReadFileBytes(Records("lamp") + "\\Files"));
    std::vector<std::string> users;
    // Each folder in Installed would count as a user, so anything restore unpacks there for a
    // while has to be gone in the end.
    for (const FolderItem& item : ListFolder(AppData() + "\\Corvan\\Installed"))
        users.push_back(item.name);
    EXPECT_EQ(std::vector<std::string>{"gordon"}, users) << "no scratch folder is left";
}

// The last two cases start from the same state and differ in --force alone: without it the newer
// records win, with it the backup does. Lost records need no force, as nothing newer is there to
// be overwritten.
INSTANTIATE_TEST_SUITE_P(
    Records, CorRestore,
    testing::Values(RestoreCase{"OverLostRecords", AfterBackup::kRecordsLost, "", 0, true, ""},
                    RestoreCase{"RefusedOverNewerRecords", AfterBackup::kMapPlayed, "", 1, false,
                                "restore: the records of lighthouse changed after the backup was made"},
                    RestoreCase{"ForcedOverNewerRecords", AfterBackup::kMapPlayed, "--force", 0, true, ""}),
    [](const testing::TestParamInfo<RestoreCase>& param) { return std::string(param.param.name); });

// One backup that restore has to turn down. The files for all cases are made in every run, and
// backup picks one of them by its name.
struct UnusableBackupCase {
    const char* name;
    const char* backup; // in the scratch folder
    const char* error;  // what cor's message says
};

void PrintTo(const UnusableBackupCase& test, std::ostream* out)
{
    *out << test.name;
}

class CorRestoreRefusal : public CorRestoreFixture, public testing::WithParamInterface<UnusableBackupCase> {};

// A backup that cannot be used, or holds another user's records without
// --user saying where they go, changes nothing.
TEST_P(CorRestoreRefusal, ChangesNothing)
{
    // gordon needs records of his own, or a restore that wiped them would change nothing and go
    // unnoticed.
    InstallMap("lighthouse");
    const std::string alyxMap = mFolder / "downloads\\lamp.bsp";
    WriteTextFile(alyxMap, "VBSP lamp");
    ASSERT_EQ(0, InstallBSP(alyxMap.c_str(), "alyx", "hl2", nullptr, nullptr));
    // Writes alyx.7z, a proper backup whose one fault for this call is that it belongs to somebody
    // else.
    ASSERT_EQ(0, RunCor("backup \"" + mFolder.Path() + "\" --user alyx").status);
    // A backup holds the folder of one user at its top. This archive has such a folder and a file
    // beside it, so finding the folder is not enough to accept it.
    ASSERT_EQ(0, MakeFixtureArchive(mFolder / "two-folders.7z", "7zr",
                                    {FixtureFile("gordon\\lighthouse\\Files", "C:\\x\r\n"), FixtureFile("readme.txt", "")}));
    WriteTextFile(mFolder / "text.7z", "no archive");
    // Taken when all installations and backups are made, so that what is compared is the effect of
    // restore alone.
    const TreeSnapshot before = TakeTreeSnapshot(AppData());

    // With --force, so that the refusal cannot come from records that are newer than the backup.
    // No gordon.7z is made by this test, which is what the case Missing relies on.
    const ProgramRun run = RunCor("restore \"" + (mFolder / GetParam().backup) + "\" --force");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.output);
    EXPECT_EQ(0u, run.errors.find("cor: ")) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find(GetParam().error)) << run.errors;
    EXPECT_EQ(std::vector<std::string>{}, TreeChanges(before, TakeTreeSnapshot(AppData())));
}

INSTANTIATE_TEST_SUITE_P(
    Backups, CorRestoreRefusal,
    testing::Values(UnusableBackupCase{"OfAnotherUser", "alyx.7z",
                                       "holds the records of alyx, not of gordon; name the user they go to with --user"},
                    UnusableBackupCase{"NotOneUserFolder", "two-folders.7z", "is no backup of cor backup"},
                    UnusableBackupCase{"NoArchive", "text.7z", "is no backup of cor backup"},
                    UnusableBackupCase{"Missing", "gordon.7z", "no backup "}),
    [](const testing::TestParamInfo<UnusableBackupCase>& param) { return std::string(param.param.name); });

// A single map goes where its game reads maps: a mod of its own beside a
// single-player game, custom\ or addons\ of a multiplayer Source game, the
// shared <content>_addon of a GoldSrc one; the words say where.
TEST_F(CorRoundTrip, InstallMapSaysForWhichGameAndWhereTheMapWent)
{
    // The same file goes to all four games, so the differences in the folders come from the game
    // alone.
    const std::string map = mFolder / "downloads\\lighthouse.bsp";
    WriteTextFile(map, "VBSP lighthouse");
    const struct {
        const char* game;
        const char* title;
        std::string folder;
    } cases[] = {
        {"hl2", "Half-Life 2", SteamSandbox::GameFolder(mSteam.Root(), "Half-Life 2") + "\\lighthouse\\maps"},
        {"css", "Counter-Strike: Source",
         SteamSandbox::GameFolder(mSteam.Root(), "Counter-Strike Source") + "\\cstrike\\custom\\lighthouse\\maps"},
        {"gmod", "Garry's Mod",
         SteamSandbox::GameFolder(mSteam.SecondLibrary(), "GarrysMod") + "\\garrysmod\\addons\\lighthouse\\maps"},
        {"cs", "Counter-Strike", SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\cstrike_addon\\maps"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunCor("install-map \"" + map + "\" --game " + c.game + " --user gordon");
        EXPECT_EQ(0, run.status) << run.errors;
        // The whole output is compared, so the title, the folder and the user all have to be right
        // and nothing may follow.
        EXPECT_EQ(std::string("Installed lighthouse.bsp for ") + c.title + " into " + c.folder + " for gordon\n",
                  run.output);
        EXPECT_TRUE(PathExists(c.folder + "\\lighthouse.bsp")) << c.folder;
        // The next game installs under the same name, lighthouse, so this one has to go first; it
        // also shows that uninstall finds the map in each of the four places.
        EXPECT_EQ(0, RunCor("uninstall lighthouse --user gordon").status) << c.game;
    }
}

TEST_F(CorRoundTrip, RefusesAUserSteamDoesNotList)
{
    // The user is checked before anything is listed: an empty list would look as if nobody were a
    // real user without installations.
    const ProgramRun nobody = RunCor("list --user nobody");
    EXPECT_EQ(1, nobody.status);
    EXPECT_EQ("", nobody.output);
    EXPECT_EQ("cor: Steam lists no user \"nobody\"; its users: gordon, alyx (\"--user common\" names the records "
              "every user shares)\n",
              nobody.errors);
    EXPECT_EQ(1, RunCor("install \"" + mArchive + "\" --user nobody").status);
    EXPECT_FALSE(PathExists(mTarget));
    // common is accepted although Steam does not list it as a user either.
    EXPECT_EQ(0, RunCor("list --user common").status);

    // A user Steam has forgotten keeps the installations recorded for it.
    const std::string map = mFolder / "downloads\\lighthouse.bsp";
    WriteTextFile(map, "VBSP lighthouse");
    // The library is called directly, because cor install would turn down a user that Steam does
    // not list, as above.
    ASSERT_EQ(0, InstallBSP(map.c_str(), "barney", "hl2", nullptr, nullptr));
    const ProgramRun barney = RunCor("list --user barney --json");
    EXPECT_EQ(0, barney.status) << barney.errors;
    EXPECT_EQ("lighthouse", ReadJson(barney.output)["installations"][0]["name"].text) << barney.output;
}

// A user Steam does not list: refused in the same words by every command
// when it has no records at all, served from its records when it has them.
TEST_F(CorRoundTrip, TreatsAUserSteamDoesNotListAlikeInEveryCommand)
{
    const std::string map = mFolder / "downloads\\lighthouse.bsp";
    WriteTextFile(map, "VBSP lighthouse");
    ASSERT_EQ(0, InstallBSP(map.c_str(), "barney", "hl2", nullptr, nullptr));
    // Most cases name an installation, zzz, that does not exist. Which complaint comes back then
    // tells whether the user or the installation was looked at first.
    const struct {
        const char* command;
        int barneyStatus;    // of the same command for barney, who has records
        const char* barney;  // what barney's run shows: on stdout when it succeeds, else on stderr
    } cases[] = {
        {"list", 0, "\"name\": \"lighthouse\""},
        {"maps lighthouse", 0, "\"map\": \"lighthouse.bsp\""},
        {"maps zzz", 1, "cor: no installation zzz for barney"},
        {"played zzz lighthouse", 1, "cor: no installation zzz for barney"},
        {"rate zzz lighthouse 3", 1, "cor: no installation zzz for barney"},
        {"play zzz", 1, "cor: no installation zzz for barney"},
        {"verify zzz", 1, "cor: no installation zzz for barney"},
        {"uninstall zzz", 1, "cor: no installation zzz for barney"},
    };
    for (const auto& c : cases) {
        // nobody gets the message about the user even for zzz, so the user is checked before the
        // installation. The same words are expected from every command in the list.
        const ProgramRun nobody = RunCor(std::string(c.command) + " --user nobody --json");
        EXPECT_EQ(1, nobody.status) << c.command;
        EXPECT_EQ("cor: Steam lists no user \"nobody\"; its users: gordon, alyx (\"--user common\" names the records "
                  "every user shares)\n",
                  nobody.errors)
            << c.command;
        const ProgramRun barney = RunCor(std::string(c.command) + " --user barney --json");
        EXPECT_EQ(c.barneyStatus, barney.status) << c.command << barney.errors;
        // Success is looked for in the JSON on standard output, failure in the line on standard
        // error.
        const std::string& shown = c.barneyStatus == 0 ? barney.output : barney.errors;
        EXPECT_NE(std::string::npos, shown.find(c.barney)) << c.command << shown;
    }
}

TEST_F(CorRoundTrip, SaysWhereItLookedForSteam)
{
    // All three runs are made while Steam is not registered, and it is registered again before the
    // first check, so the sandbox is whole again whatever the checks find.
    mSteam.UnregisterSteam();
    const ProgramRun list = RunCor("list");
    const ProgramRun named = RunCor("list --user gordon");
    const ProgramRun inspect = RunCor("inspect \"" + mArchive + "\" --json");
    mSteam.RegisterSteam();
    const std::string message = "cor: no Steam installation found: the registry values SteamPath of "
                                "HKCU\\Software\\Valve\\Steam and InstallPath of "
                                "HKLM\\SOFTWARE\\WOW6432Node\\Valve\\Steam name no folder\n";
    EXPECT_EQ(1, list.status);
    EXPECT_EQ(message, list.errors);
    EXPECT_EQ(1, named.status);
    EXPECT_EQ(message, named.errors);
    // What an archive is does not depend on Steam.
    EXPECT_EQ(0, inspect.status) << inspect.errors;
    // Without Steam there is no first user to take, so the field is null and the rest of the
    // report stands.
    EXPECT_EQ(JsonValue::eNULL, ReadJson(inspect.output)["user"].kind) << inspect.output;
}

// The password comes from standard input, as a file redirected by cmd
// gives it, with the line break Windows editors end it with.
TEST_F(CorRoundTrip, ReadsThePasswordFromStandardInput)
{
    const std::string archive = mFolder / "downloads\\hl1-locked.zip";
    const std::string tree = mFolder / "locked";
    WriteFixtureTree(tree, {FixtureFile("lockedmap.bsp", "VBSP locked")});
    ASSERT_EQ(0, MakeArchiveWith7zr(archive, tree, "-tzip -pOpen-Sesame"));
    const std::string rightPassword = mFolder / "right.txt";
    const std::string wrongPassword = mFolder / "wrong.txt";
    // Both files end in CR and LF. The right one is accepted only if cor takes the line break off
    // before it uses the password.
    WriteTextFile(rightPassword, "Open-Sesame\r\n");
    WriteTextFile(wrongPassword, "Open-Sesam\r\n");
    char system[MAX_PATH];
    // cmd.exe is started by its full path in the system folder, so no other program of that name
    // can take its place.
    GetSystemDirectoryA(system, MAX_PATH);
    // The redirection with < is done by cmd, so cor cannot be started directly here. RunProgram
    // leaves the CRs in, which does not matter below, since the messages are compared up to a
    // point before the end of the line.
    auto installWithPasswordFrom = [&](const std::string& file) {
        // cmd /c strips the outer quotes and keeps the inner ones.
        return RunProgram(std::string(system) + "\\cmd.exe", "/c \"\"" + CorFolder() + "\\cor.exe\" install \"" +
                                                                 archive + "\" --password-stdin < \"" + file + "\"\"");
    };
    // The wrong password goes first: after a successful install, a failure could come from the
    // installation that is already there.
    const ProgramRun wrong = installWithPasswordFrom(wrongPassword);
    EXPECT_EQ(1, wrong.status);
    EXPECT_EQ(0u, wrong.errors.find("cor: install: the password is wrong for hl1-locked.zip")) << wrong.errors;
    const ProgramRun right = installWithPasswordFrom(rightPassword);
    EXPECT_EQ(0, right.status) << right.errors;
    const std::string target = SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\hl1-locked.zip";
    EXPECT_EQ("VBSP locked", ReadFileBytes(target + "\\maps\\lockedmap.bsp"));

    // A password on the command line and one from standard input contradict each other. It is
    // refused as a mistake in the command line, with status 2, although the one given is wrong as
    // well.
    const ProgramRun both = RunCor("install \"" + archive + "\" --password x --password-stdin");
    EXPECT_EQ(2, both.status);
    EXPECT_EQ(0u, both.errors.find("cor: --password and --password-stdin exclude each other\n\nUsage: cor install"))
        << both.errors;
}

// Programs planted in the current folder (a user's Downloads folder) under
// the names of the programs the library starts, each a copy of the Steam
// stand-in, which writes steam-commandlines.txt beside itself when run.
TEST_F(CorRoundTrip, ProgramsPlantedInTheCurrentFolderNeverRun)
{
    // This folder is the current one for every run of cor below, and the archives are named
    // relative to it.
    const std::string downloads = mFolder / "downloads";
    // A program started by its bare name could be taken from the current folder. Every name here
    // has to exist there, or the final check would say nothing about it, hence the ASSERT.
    for (const char* name : {"cmd.exe", "7zr.exe", "dirpack.exe", "xcopy.exe"})
        ASSERT_TRUE(CopyFileA(mSteam.SteamExe().c_str(), (downloads + "\\" + name).c_str(), FALSE)) << name;
    // Blue Shift starts its installations from a pak0.pak that dirpack packs;
    // its sound folder is moved whole.
    MakeFixtureArchive(downloads + "\\bs-pack.zip", "7zr",
                       {FixtureFile("maps\\ba_a.bsp", "VBSP blue"), FixtureFile("titles.txt", "TITLES"),
                        FixtureFile("sound\\ba\\x.wav", "wave")});
    const std::string pak = SteamSandbox::GameFolder(mSteam.ThirdLibrary(), "Half-Life") + "\\bshift\\pak0.pak";

    const ProgramRun inspect = RunCor("inspect hl1-crossfire-pack.7z", downloads);
    EXPECT_EQ(0, inspect.status) << inspect.errors;
    for (const char* archive : {"hl1-crossfire-pack.7z", "bs-pack.zip"}) {
        // The log is named without a folder too, and lands in the current one. Both installs write
        // to the same name.
        const ProgramRun install = RunCor(std::string("install ") + archive + " --log install.log", downloads);
        EXPECT_EQ(0, install.status) << install.errors;
    }
    // Shows in the log that the sound folder was moved as one, so the way of placing files that
    // this archive was built for was really taken.
    EXPECT_NE(std::string::npos, ReadFileBytes(downloads + "\\install.log").find("\\sound\" to \""));
    EXPECT_EQ("VBSP two", ReadFileBytes(mTarget + "\\maps\\crossfire2.bsp"));
    EXPECT_EQ("wave", ReadFileBytes(SteamSandbox::GameFolder(mSteam.ThirdLibrary(), "Half-Life") +
                                    "\\bs-pack.zip\\sound\\ba\\x.wav"));
    const ProgramRun play = RunCor("play bs-pack.zip --map ba_a", downloads);
    EXPECT_EQ(0, play.status) << play.errors;
    // The pak file exists, so the real dirpack ran and not the copy planted here.
    EXPECT_TRUE(PathExists(pak));
    EXPECT_TRUE(WaitUntil([&] {
        return ReadFileBytes(mSteam.SteamCommandLog()).find("-applaunch 130") != std::string::npos;
    }, 10000));
    // The dot stands for the current folder, and the backup is packed right beside the planted
    // 7zr.exe.
    const ProgramRun backup = RunCor("backup .", downloads);
    EXPECT_EQ(0, backup.status) << backup.errors;
    EXPECT_TRUE(PathExists(downloads + "\\gordon.7z"));
    const ProgramRun uninstall = RunCor("uninstall hl1-crossfire-pack.7z", downloads);
    EXPECT_EQ(0, uninstall.status) << uninstall.errors;
    EXPECT_TRUE(WaitUntil([&] { return !PathExists(mTarget); }));

    // The file would have been written here by any of the four copies. If the check fails, the
    // command line in it tells which program was started and how.
    EXPECT_FALSE(PathExists(downloads + "\\steam-commandlines.txt")) << ReadFileBytes(downloads + "\\steam-commandlines.txt");
}

// A copy of cor.exe with only the DLLs beside it (the build puts 7zr.exe
// beside cor.exe), and no 7zr.exe on the search path.
TEST_F(CorRoundTrip, NamesAMissingSevenZip)
{
    // The folder gets just what cor.exe needs to start; a DLL that cor comes to depend on has to
    // be added to the list below.
    const std::string lonely = mFolder / "lonely";
    CreateFolder(lonely);
    for (const char* file : {"cor.exe", "corworks.dll", "storeprefs.dll"})
        ASSERT_TRUE(CopyFileA((CorFolder() + "\\" + file).c_str(), (lonely + "\\" + file).c_str(), FALSE)) << file;
    const std::string path = SearchPathWithout("7zr.exe");
    // 32767 characters is the limit Windows sets for an environment variable, so PATH fits
    // whatever its length.
    char old[32767];
    const DWORD oldLength = GetEnvironmentVariableA("PATH", old, sizeof old);
    // Changes the environment of this program, which the processes it starts inherit.
    SetEnvironmentVariableA("PATH", path.c_str());
    std::vector<ProgramRun> runs;
    // The parentheses matter: they make the right side a std::string first, as two plain character
    // pointers cannot be added.
    for (const char* command : {"inspect ", "install "})
        runs.push_back(RunProgram(lonely + "\\cor.exe", command + ("\"" + mArchive + "\"")));
    runs.push_back(RunProgram(lonely + "\\cor.exe", "backup \"" + mFolder.Path() + "\""));
    // PATH is put back before any check, since later tests in this process need it. oldLength is
    // the length without the closing zero.
    SetEnvironmentVariableA("PATH", std::string(old, oldLength).c_str());
    for (const ProgramRun& run : runs) {
        EXPECT_EQ(1, run.status);
        // RunProgram was called directly, so the CRs are still there and have to go before the
        // whole line is compared.
        EXPECT_EQ("cor: 7-Zip (7zr.exe) was not found beside cor.exe or on PATH\n", WithoutCr(run.errors));
    }
    EXPECT_FALSE(PathExists(mTarget));
}

// Every failure of an install says its cause and what to do, on one line.
struct InstallFailureCase {
    // Also read by the test itself: the case named PathTooLong gets a different map, so renaming
    // it would change what it tests.
    const char* name;
    const char* archive;   // below downloads
    const char* switches;  // for 7zr; "text" writes a text file, "cut" half a 7z archive
    const char* arguments; // after the archive
    const char* message;   // the line begins with "cor: " and this
};

// A GoldSrc multiplayer game reads its addon folder only when set to: cor
// says so after the first install into it, and names both installations
// when one would replace the other's file.
TEST_F(CorRoundTrip, SaysOnceWhatTheAddonFolderNeedsAndRefusesToReplaceAnothersFile)
{
    // The first two have different maps and share the addon folder; the third has a map of the
    // same path as the first, with other content.
    const std::string first = mFolder / "downloads\\cs-first.zip";
    const std::string second = mFolder / "downloads\\cs-second.zip";
    const std::string rival = mFolder / "downloads\\cs-rival.zip";
    ASSERT_EQ(0, MakeFixtureArchive(first, "infozip", {FixtureFile("maps\\de_first.bsp", "first")}));
    ASSERT_EQ(0, MakeFixtureArchive(second, "infozip", {FixtureFile("maps\\de_second.bsp", "second")}));
    ASSERT_EQ(0, MakeFixtureArchive(rival, "infozip", {FixtureFile("maps\\de_first.bsp", "rival")}));
    const std::string addon = SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\cstrike_addon";

    const ProgramRun installed = RunCor("install \"" + first + "\"");
    EXPECT_EQ(0, installed.status) << installed.errors;
    EXPECT_EQ("Installed cs-first.zip for gordon\ncs reads " + addon +
                  " only when \"Allow custom addon content\" is set in its options\n",
              installed.output);
    // The second install goes into the same folder and has no note: null in the report, where the
    // first run printed a line. Once is enough for a setting that is made once.
    const ProgramRun again = RunCor("install \"" + second + "\" --json");
    EXPECT_EQ(0, again.status) << again.errors;
    EXPECT_EQ(JsonValue::eNULL, ReadJson(again.output)["note"].kind);

    const ProgramRun refused = RunCor("install \"" + rival + "\"");
    EXPECT_EQ(1, refused.status);
    // Both sides are lower-cased, because the path in the message need not be spelt like the one
    // built here. The message names the installation that owns the file, so the reader knows what
    // to uninstall.
    EXPECT_EQ(Lower("cor: install: cs-rival.zip would replace " + addon +
                    "\\maps\\de_first.bsp, which cs-first.zip placed; nothing was written: uninstall that one first\n"),
              Lower(refused.errors));
    // The content tells whose file it is: "rival" here would mean that it was replaced in spite of
    // the message.
    EXPECT_EQ("first", ReadFileBytes(addon + "\\maps\\de_first.bsp"));
}

class CorInstallFailure : public CorRoundTrip, public testing::WithParamInterface<InstallFailureCase> {};

TEST_P(CorInstallFailure, SaysTheCauseAndWhatToDo)
{
    const InstallFailureCase& c = GetParam();
    const std::string archive = mFolder / (std::string("downloads\\") + c.archive);
    const std::string tree = mFolder / "tree";
    // A map of 200 characters makes every placed path too long.
    const std::string map = std::string(c.name) == "PathTooLong" ? std::string(200, 'x') + ".bsp" : "lockedmap.bsp";
    // The long name has 204 characters with its extension. Together with the library's folder, the
    // game's and the installation's own, the path passes the 260 that the message speaks of.
    WriteFixtureTree(tree, {FixtureFile(map, "VBSP locked")});
    if (std::string(c.switches) == "text") {
        WriteTextFile(archive, "not an archive");
    } else if (std::string(c.switches) == "cut") {
        // Packed without compression. A 7z archive has its table of contents at the end, so the
        // half that is kept still begins like an archive but can no longer be listed.
        ASSERT_EQ(0, MakeArchiveWith7zr(archive, tree, "-t7z -mx0"));
        const std::string whole = ReadFileBytes(archive);
        WriteTextFile(archive, whole.substr(0, whole.size() / 2));
    } else {
        ASSERT_EQ(0, MakeArchiveWith7zr(archive, tree, c.switches));
    }
    const ProgramRun run = RunCor("install \"" + archive + "\" " + c.arguments);
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(0u, run.errors.find(std::string("cor: ") + c.message)) << run.errors;
    // One line break means one line: the output of 7-Zip or a second message would add more.
    EXPECT_EQ(1u, std::count(run.errors.begin(), run.errors.end(), '\n')) << run.errors;
    // A failed install must not leave a record, or the list would show something that cannot be
    // played.
    EXPECT_EQ(0u, ReadJson(RunCor("list --json").output)["installations"].items.size()) << "nothing listed";
}

// The two encrypted kinds differ in what can be seen: with the file list encrypted as well, the
// archive cannot even be looked into, and the message says so. The wrong password is one letter
// short of the right one.
INSTANTIATE_TEST_SUITE_P(
    Causes, CorInstallFailure,
    testing::Values(
        InstallFailureCase{"NoArchive", "hl1-notes.7z", "text", "",
                           "install: hl1-notes.7z is no archive that 7-Zip can read, or a damaged or cut-off one: "
                           "download it again"},
        InstallFailureCase{"CutOff", "hl1-cut.7z", "cut", "",
                           "install: hl1-cut.7z is no archive that 7-Zip can read, or a damaged or cut-off one"},
        InstallFailureCase{"NoGamePrefix", "crossfire.zip", "-tzip", "",
                           "install: crossfire.zip does not say which game it is for (its name begins with no "
                           "game's prefix): name the game with --game, one of hl2ep1, hl2ep2, hl2, hl, portal"},
        InstallFailureCase{"GameNotInstalled", "swarm-x.zip", "-tzip", "",
                           "install: swarm-x.zip is for swarm, which Steam has not installed"},
        // Steam lists hl2ep1 but has not installed it, though its mods would
        // go to the sourcemods folder.
        InstallFailureCase{"GameListedNotInstalled", "hl2-ep1-x.zip", "-tzip", "",
                           "install: hl2-ep1-x.zip is for hl2ep1, which Steam has not installed"},
        InstallFailureCase{"PasswordNeeded", "hl1-locked.zip", "-tzip -pOpen-Sesame", "",
                           "install: hl1-locked.zip is encrypted and needs its password: use --password-stdin"},
        InstallFailureCase{"HeadersEncrypted", "hl1-hidden.7z", "-t7z -pOpen-Sesame -mhe=on", "",
                           "install: hl1-hidden.7z is encrypted, even its list of files, and needs its password: "
                           "use --password-stdin"},
        InstallFailureCase{"WrongPassword", "hl1-locked.7z", "-t7z -pOpen-Sesame", "--password Open-Sesam",
                           "install: the password is wrong for hl1-locked.7z: try again with the right one"},
        InstallFailureCase{"PathTooLong", "hl1-long.zip", "-tzip", "",
                           "install: a placed file's path would reach 260 characters, which Windows cannot "
                           "handle: "}),
    [](const testing::TestParamInfo<InstallFailureCase>& param) { return std::string(param.param.name); });

// An archive from a web address is fetched into the download folder,
// checked against the SHA-256 given, installed and then removed; a file of
// another SHA-256 is never installed.
TEST_F(CorRoundTrip, InstallsFromAWebAddressCheckingItsSha256)
{
    // Serves from this machine, so no network is needed, and it records the requests, which shows
    // whether cor asked for the file at all.
    LoopbackHttpServer server;
    HttpResource archive;
    archive.path = "/files/hl1-crossfire-pack.7z";
    archive.content = ReadFileBytes(mArchive);
    archive.size = static_cast<long long>(archive.content.size());
    server.Serve(archive);
    const std::string url = server.Url(archive.path);
    // The downloads have their own folder in the local application data, apart from the records,
    // and keep the file name from the end of the address.
    const std::string downloaded = TestRunFolder() + "\\localappdata\\corworks\\downloads\\hl1-crossfire-pack.7z";
    const std::string rightSum = FileSha256(mArchive);
    std::string wrongSum = rightSum;
    // Changes one digit and keeps all 64, so the sum passes the check of its form and fails when
    // it is compared with the file.
    wrongSum[0] = wrongSum[0] == '0' ? '1' : '0';

    const ProgramRun malformed = RunCor("install " + url + " --sha256 12ab");
    EXPECT_EQ(2, malformed.status);
    EXPECT_EQ(0u, malformed.errors.find("cor: --sha256 takes the 64 hex digits of a SHA-256, not 12ab\n\nUsage:"))
        << malformed.errors;
    // The form of the sum is checked first, so a typing mistake does not cost a whole download.
    EXPECT_TRUE(server.Requests().empty()) << "refused before fetching";

    const ProgramRun wrong = RunCor("install " + url + " --sha256 " + wrongSum);
    EXPECT_EQ(1, wrong.status);
    EXPECT_EQ("cor: the SHA-256 of hl1-crossfire-pack.7z is " + rightSum + ", not the " + wrongSum +
                  " given: nothing was installed\n",
              wrong.errors);
    EXPECT_FALSE(PathExists(mTarget));
    // Otherwise a file that was turned down would lie in the download folder, looking like one
    // that had passed.
    EXPECT_FALSE(PathExists(downloaded)) << "a file of another SHA-256 is not kept";

    std::string upperSum = rightSum;
    // A SHA-256 may be given in either letter case. cor's own message above shows it in lower
    // case, so the upper-case form has to be matched without regard to case.
    std::transform(upperSum.begin(), upperSum.end(), upperSum.begin(), ::toupper);
    const ProgramRun kept = RunCor("install " + url + " --sha256 " + upperSum + " --keep-download");
    ASSERT_EQ(0, kept.status) << kept.errors;
    EXPECT_EQ("Installed hl1-crossfire-pack.7z for gordon\n", kept.output);
    EXPECT_EQ("VBSP two", ReadFileBytes(mTarget + "\\maps\\crossfire2.bsp"));
    // With --keep-download the file stays, and it is the file that was served, byte for byte. The
    // next step needs it there.
    EXPECT_EQ(archive.content, ReadFileBytes(downloaded));

    HttpResource swapped = archive;
    swapped.content = "another file under the same address";
    swapped.size = static_cast<long long>(swapped.content.size());
    // The same path is served again with other content, as when a file is exchanged on a web site.
    server.Serve(swapped);
    const ProgramRun swappedRun = RunCor("install " + url + " --sha256 " + rightSum + " --keep-download");
    EXPECT_EQ(1, swappedRun.status);
    // The new file was not written over the old one before its sum was known; the good download
    // has to survive a bad one.
    EXPECT_EQ(archive.content, ReadFileBytes(downloaded)) << "a wrong download leaves the kept file";
    // Exactly the kept file: the rejected one must not remain beside it under a temporary name
    // either.
    EXPECT_EQ(1u, ListFolder(TestRunFolder() + "\\localappdata\\corworks\\downloads").size());
    server.Serve(archive);

    // No sum is given here, so none is checked. The installation is already there from the same
    // address and is installed again without complaint; without --keep-download even the file kept
    // earlier is gone afterwards.
    const ProgramRun again = RunCor("install " + url);
    ASSERT_EQ(0, again.status) << again.errors;
    EXPECT_FALSE(PathExists(downloaded)) << "removed once installed";
    EXPECT_TRUE(ListFolder(TestRunFolder() + "\\localappdata\\corworks\\downloads").empty()) << "no part left";

    // The address ends in a slash, so there is no name for the file or for the installation.
    const ProgramRun unnamed = RunCor("install " + server.Url("/files/"));
    EXPECT_EQ(1, unnamed.status);
    EXPECT_EQ(0u, unnamed.errors.find("cor: install: " + server.Url("/files/") + " ends in no plain file name"))
        << unnamed.errors;
}

TEST(CorDownload, FetchesAFileAndNamesAnHttpError)
{
    ScratchFolder folder("download");
    LoopbackHttpServer server;
    HttpResource map;
    map.path = "/maps/sample.bsp";
    // Just the size is set; Body gives the content that the server makes up for it, which the
    // downloaded file is compared with.
    map.size = 100000;
    server.Serve(map);

    // An address in place of the command is not understood as a download, and the status is that
    // of a bad command line.
    const ProgramRun fetched = RunCor(server.Url(map.path) + " \"" + folder / "sample.bsp" + "\"");
    EXPECT_EQ(2, fetched.status) << "the command comes first";
    const ProgramRun run = RunCor("download " + server.Url(map.path) + " \"" + folder / "sample.bsp" + "\" --json");
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ(map.Body(), ReadFileBytes(folder / "sample.bsp"));
    const JsonValue fetchedReport = ReadJson(run.output);
    EXPECT_EQ(1, fetchedReport["format"].number);
    EXPECT_EQ(server.Url(map.path), fetchedReport["url"].text);
    EXPECT_EQ(Lower(folder / "sample.bsp"), Lower(fetchedReport["file"].text));
    // The count in the report is the full size, which matches the file compared above.
    EXPECT_EQ(100000, fetchedReport["bytes"].number);

    const ProgramRun notFound = RunCor("download " + server.Url("/missing.bsp") + " \"" + folder / "x.bsp" + "\"");
    EXPECT_EQ(1, notFound.status);
    EXPECT_EQ("cor: download: the server answered 404 for " + server.Url("/missing.bsp") +
                  ": no such file there; check the address\n",
              notFound.errors);
    // The body of the 404 answer must not end up in the file that was asked for.
    EXPECT_EQ("", ReadFileBytes(folder / "x.bsp"));

    // A port on which nothing listens, so the connection is refused. This is told apart from an
    // answer of the server, as the advice differs.
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/a.bsp";
    const ProgramRun refused = RunCor("download " + refusedUrl + " \"" + folder / "x.bsp" + "\"");
    EXPECT_EQ(1, refused.status);
    EXPECT_EQ("cor: download: nothing arrived: no server at " + refusedUrl +
                  " took the connection; check the address and that the server runs\n",
              refused.errors);

    // A part is kept when the answer named the version it holds.
    HttpResource cut = map;
    cut.path = "/maps/cut.bsp";
    // The tag names the version of the file. With it, a later run can ask for the rest of the same
    // version and will not join halves of two different files.
    cut.etag = "\"v1\"";
    // The server closes the connection after 40000 of the 100000 bytes, so a part has arrived and
    // the rest is missing.
    cut.closeAfter = 40000;
    server.Serve(cut);
    const ProgramRun broken = RunCor("download " + server.Url(cut.path) + " \"" + folder / "cut.bsp" + "\"");
    EXPECT_EQ(1, broken.status);
    EXPECT_NE(std::string::npos, broken.errors.find("; what arrived is kept in " + folder / "cut.bsp" +
                                                    ".part: run the same command again to resume\n"))
        << broken.errors;
    EXPECT_TRUE(PathExists(folder / "cut.bsp.part"));
}

// A console for this program, which ctest runs without one, keeping its
// own output where it goes: console events reach only processes attached to
// a console.
void AttachAConsole()
{
    // A console that is already there is used as it is, so repeated calls change nothing;
    // AllocConsole would fail for a process that has one.
    if (GetConsoleWindow())
        return;
    // AllocConsole may point the standard handles at the new console. They are remembered before
    // and put back after it, or the results of the tests would vanish into a window that nobody
    // reads.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    AllocConsole();
    SetStdHandle(STD_OUTPUT_HANDLE, output);
    SetStdHandle(STD_ERROR_HANDLE, errors);
}

// cor on this program's console; its streams go to a file.
class CorInGroup {
public:
    // Starts cor at once and does not wait for it. Whether that worked has to be asked with
    // Started before Wait is used, since a constructor cannot return a failure.
    explicit CorInGroup(const std::string& arguments, const std::string& folder)
    {
        AttachAConsole();
        // The TRUE makes the file handle inheritable. Without it cor would get a handle number
        // that means nothing in its own process.
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        // Reading is shared, so a test can show the output in a failure message while this object
        // still holds the file open.
        mOutput = CreateFileA((folder + "\\cor-out.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = mOutput;
        startup.hStdError = mOutput;
        // The command line is built in a string of its own, because CreateProcess takes a buffer
        // it may write to. The quotes keep a path with spaces in one piece.
        std::string line = "\"" + CorFolder() + "\\cor.exe\" " + arguments;
        // Handles are inherited, which the redirected streams need. The flags are 0, so cor shares
        // this program's console and its process group; in a group of its own it would start with
        // Ctrl-C switched off.
        if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                           &startup, &mProcess)) {
            CloseHandle(mProcess.hThread);
        } else {
            mProcess.hProcess = nullptr;
        }
    }
    ~CorInGroup()
    {
        // A test that ends early, by a failed ASSERT or a skip, may leave cor at work. It is ended
        // here, before the folder it writes to is removed; if it has ended already, the call has
        // no effect.
        if (mProcess.hProcess) {
            TerminateProcess(mProcess.hProcess, 1);
            CloseHandle(mProcess.hProcess);
        }
        CloseHandle(mOutput);
    }
    bool Started() const { return mProcess.hProcess != nullptr; }
    // Ctrl-C to every process of the console, as a press of the keys; this
    // program lets it pass.
    bool Break() const
    {
        // Comes before the event, because the event reaches this program too and would end it by
        // default.
        SetConsoleCtrlHandler(LetPass, TRUE);
        // The 0 addresses every process that shares the console, and a Ctrl-C cannot be sent to
        // one group alone. The result says whether the event could be sent, not whether cor has
        // dealt with it.
        return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
    }
    // TRUE tells Windows that the event is handled, so the default handler, which ends the
    // process, is not called.
    static BOOL WINAPI LetPass(DWORD) { return TRUE; }
    // The exit status, or -1 when cor still runs after timeoutMs.
    int Wait(int timeoutMs) const
    {
        // The status may be read just after the process has ended; before that, GetExitCodeProcess
        // would report it as still active.
        if (WaitForSingleObject(mProcess.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
            return -1;
        DWORD status = 0;
        GetExitCodeProcess(mProcess.hProcess, &status);
        return static_cast<int>(status);
    }

private:
    HANDLE mOutput = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION mProcess = {};
};

// Counts the files directly in the folder and leaves out subfolders and what is in them. The test
// below calls it from the start of the install on, to see when the first file arrives.
size_t FilesIn(const std::string& folder)
{
    size_t files = 0;
    for (const FolderItem& item : ListFolder(folder))
        files += item.isFolder ? 0 : 1;
    return files;
}

// A second Ctrl-C while the files are placed ends cor with the status of a
// stop, and the placement with it; what is left is listed as incomplete and
// uninstalls whole.
TEST_F(CorRoundTrip, ASecondCtrlCEndsCorAndThePlacementWithIt)
{
    // Many tiny files make the placement last long enough for two presses of Ctrl-C to fall into
    // it. With a handful it would be over before the first one arrived.
    std::vector<FixtureItem> maps;
    for (int map = 0; map < 1500; ++map)
        maps.push_back(FixtureFile("dm_" + std::to_string(map) + ".bsp", "VBSP"));
    const std::string archive = mFolder / "downloads\\hl1-breaks.7z";
    ASSERT_EQ(0, MakeFixtureArchive(archive, "7zr", maps));
    const std::string target = SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\hl1-breaks.7z";
    // Taken of the folder that holds the installation, so that it also shows whether the
    // installation folder itself is gone in the end.
    const TreeSnapshot before = TakeTreeSnapshot(FolderPartOf(target.c_str()));

    CorInGroup cor("install \"" + archive + "\"", mFolder.Path());
    ASSERT_TRUE(cor.Started());
    // The first file in maps shows that the placement has begun; an earlier Ctrl-C would hit the
    // extraction. The limit of two minutes allows for unpacking on a slow machine.
    ASSERT_TRUE(WaitUntil([&] { return FilesIn(target + "\\maps") > 0; }, 120000));
    // The first press. Where no console can be had, the event cannot be sent and the test is
    // skipped; cor is then ended by the destructor.
    if (!cor.Break()) {
        GTEST_SKIP() << "no console to send Ctrl-C on (error " << GetLastError() << ")";
    }
    // A short pause, so that the two presses arrive as two events and the second still falls into
    // the placement.
    Sleep(20);
    cor.Break();
    // The status tells a stop by the user from a failure, which would be 1. If cor has not ended
    // within ten seconds, Wait gives -1 and the check fails.
    EXPECT_EQ(130, cor.Wait(10000)) << ReadFileBytes(mFolder / "cor-out.txt");
    // Counted once cor has ended. If a process started by cor were still placing files, the number
    // would grow within the two seconds that follow.
    const size_t left = FilesIn(target + "\\maps");
    Sleep(2000);
    EXPECT_EQ(left, FilesIn(target + "\\maps")) << "the placement went on without cor";

    const JsonValue list = ReadJson(RunCor("list --json").output);
    ASSERT_EQ(1u, list["installations"].items.size());
    // The record exists before all files are placed, which is what makes the remains visible and
    // lets uninstall find them.
    EXPECT_EQ("incomplete", list["installations"][0]["state"].text);
    EXPECT_EQ(0, RunCor("uninstall hl1-breaks.7z").status);
    EXPECT_EQ(0u, ReadJson(RunCor("list --json").output)["installations"].items.size());
    // Compares with the state before the install: no map, no folder and no file that the stopped
    // placement had begun may remain.
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeTreeSnapshot(FolderPartOf(target.c_str()))));
}

} // namespace
