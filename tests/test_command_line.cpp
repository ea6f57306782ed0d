// The one check of every text that goes into a command line: the rule on its
// own, then real cmd.exe under Wine showing which percent text it expands.
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveFixtures.h"
#include "CommandLine.h"
#include "CommandLineArguments.h"
#include "CorOSServices.h"
#include "InstallLogFile.h"
#include "ProcessStart.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"

namespace {

struct SafetyCase {
    const char* text;
    bool safe;
};

void PrintTo(const SafetyCase& c, std::ostream* out)
{
    *out << c.text;
}

// Stands in for an environment that holds TEMP and "my var" only.
bool KnownVariable(const std::string& name)
{
    static const std::set<std::string> known = {"TEMP", "temp", "my var"};
    return known.count(name) != 0;
}

class CommandLineSafety : public testing::TestWithParam<SafetyCase> {};

TEST_P(CommandLineSafety, RefusesQuotesAndWhatCmdWouldExpand)
{
    EXPECT_EQ(GetParam().safe, IsCommandLineSafe(GetParam().text, KnownVariable));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CommandLineSafety,
    testing::Values(SafetyCase{"C:\\maps\\coolmap.zip", true}, SafetyCase{"", true},
                    SafetyCase{"a\"b.zip", false}, SafetyCase{"\"", false},
                    SafetyCase{"my%20map.zip", true}, SafetyCase{"100%.zip", true},
                    SafetyCase{"%%", true}, SafetyCase{"50% off 20%.zip", true},
                    SafetyCase{"100%TEMP%.zip", false}, SafetyCase{"%temp%", false},
                    SafetyCase{"x%TEMP:~0,1%.zip", false}, SafetyCase{"x%TEMP:a=b%.zip", false},
                    SafetyCase{"%my var%", false}, SafetyCase{"%UNSET%.zip", true},
                    SafetyCase{"%UNSET:~0,1%", true}, SafetyCase{"%:~0,1%", true},
                    // cmd resumes at the second percent of a name it left alone
                    SafetyCase{"a%UNSET%TEMP%b", false}, SafetyCase{"a%20%TEMP%", false},
                    // names that cmd fills in itself, whatever the environment holds
                    SafetyCase{"%CD%.zip", false}, SafetyCase{"%random%", false}, SafetyCase{"%Date:~0,4%", false},
                    SafetyCase{"%ERRORLEVEL%", false}, SafetyCase{"%CDX%", true}, SafetyCase{"a%prompt%.zip", false},
                    SafetyCase{"%NoDefaultCurrentDirectoryInExePath%", false}),
    [](const testing::TestParamInfo<SafetyCase>& param) { return ParamName(param.index, param.param.text); });

// The folder name that mkdir gets from a quoted text, made by the real cmd.
class CmdExpansion : public testing::Test {
protected:
    void SetUp() override { SetEnvironmentVariableA("CORTESTVAR", "expanded"); }
    void TearDown() override { SetEnvironmentVariableA("CORTESTVAR", nullptr); }

    ScratchFolder folder{"cmdexpansion"};
};

TEST_F(CmdExpansion, PercentTextThatPassesReachesTheProgramAsWritten)
{
    for (const char* name : {"my%20map", "100%", "a%CORUNSET%b", "%CORUNSET:~0,1%"}) {
        ASSERT_TRUE(IsCommandLineSafe(name)) << name;
        EXPECT_EQ(0, RunCommandOnPaths("mkdir", {folder / name}, 1)) << name;
        EXPECT_TRUE(IsFolder(folder / name)) << name;
    }
}

TEST_F(CmdExpansion, RefusedTextIsWhatCmdWouldChange)
{
    // Shown with a plain command line: cmd does expand these inside quotes.
    for (const char* name : {"a%CORTESTVAR%b", "a%CORTESTVAR:~0,3%b", "a%CORTESTVAR:e=E%b"}) {
        RunProgramIn(folder.Path(), "cmd /c mkdir \"" + (folder / name) + "\"");
        EXPECT_FALSE(IsFolder(folder / name)) << name;
    }
    EXPECT_TRUE(IsFolder(folder / "aexpandedb"));
    EXPECT_TRUE(IsFolder(folder / "aexpb"));
    EXPECT_TRUE(IsFolder(folder / "aExpandEdb"));

    InstallLogFile log(folder / "install.log");
    for (const char* name : {"b%CORTESTVAR%", "b%CORTESTVAR:~0,3%", "b%cortestvar:e=E%", "b\"c"})
        EXPECT_EQ(eCOMMAND_REFUSED, RunCommandOnPaths("mkdir", {folder / "ok", folder / name}, 1)) << name;
    EXPECT_EQ("", log.Text());
    EXPECT_FALSE(IsFolder(folder / "ok"));
}

// A program named by its full path, with blanks in it and in its quoted
// arguments: cmd takes off only the outer pair of quotes. The program is the
// Steam stand-in, which writes the command line it got beside itself.
TEST(ProgramLine, ReachesTheProgramWithItsQuotedArguments)
{
    ScratchFolder folder("program line");
    const std::string program = folder / "stand in.exe";
    ASSERT_TRUE(CopyFileA((ThisProgramFolder() + "\\steamstub.exe").c_str(), program.c_str(), FALSE));
    EXPECT_EQ(0, CommandLine::ForProgram(program).Add("-x").AddQuoted("a b").AddQuoted("c", "-o").Run(1));
    EXPECT_NE(std::string::npos, ReadFileBytes(folder / "steam-commandlines.txt").find("-x \"a b\" -o\"c\""))
        << ReadFileBytes(folder / "steam-commandlines.txt");
}

TEST(ProgramLine, IsRefusedForAProgramFoundNowhere)
{
    ScratchFolder folder("program line");
    InstallLogFile log(folder / "install.log");
    EXPECT_EQ(eCOMMAND_REFUSED, CommandLine::ForProgram("").AddQuoted("a").Run(1));
    EXPECT_EQ("", log.Text());
}

// Many commands in few starts: each runs (a program named by its full path
// among them, so its line keeps its quotes, and names with percent signs,
// which reach mkdir as written), a refused one in the middle does not, the
// log shows each as if started alone, and the starts end with contiguous
// ranges in order. Plain ASCII goes into one start of a command file; other
// text into as few joined lines as fit.
struct BatchCase {
    const char* name;
    const char* nameStem; // of the 120 folders
    size_t fewestStarts;
    size_t mostStarts;
};

class CommandBatchRun : public testing::TestWithParam<BatchCase> {};

TEST_P(CommandBatchRun, RunsEveryCommandButTheRefusedOnesInFewStarts)
{
    const BatchCase& c = GetParam();
    ScratchFolder folder("command batch");
    const std::string program = folder / "stand in.exe";
    ASSERT_TRUE(CopyFileA((ThisProgramFolder() + "\\steamstub.exe").c_str(), program.c_str(), FALSE));
    const auto nameOf = [&](int i) {
        return folder / (std::string(c.nameStem) + (i == 7 ? "100% and my%20map " : "") + std::to_string(i));
    };
    std::vector<CommandLine> commands;
    for (int i = 0; i < 120; ++i)
        commands.push_back(std::move(CommandLine("mkdir").AddQuoted(nameOf(i))));
    commands[50] = std::move(CommandLine("mkdir").AddQuoted(folder / "refused %TEMP%"));
    commands[51] = std::move(CommandLine::ForProgram(program).Add("-x").AddQuoted("a b"));

    InstallLogFile log(folder / "install.log");
    CommandBatch batch;
    for (size_t i = 0; i < commands.size(); ++i) {
        const bool runs = i != 50;
        EXPECT_EQ(runs, batch.Add(commands[i])) << i;
    }
    const unsigned long startsBefore = StartedProcessCount();
    std::vector<std::pair<size_t, size_t>> ended;
    batch.Run([&](size_t first, size_t end) { ended.emplace_back(first, end); });

    EXPECT_LE(c.fewestStarts, ended.size()); // 120 commands of over 100 characters each
    EXPECT_GE(c.mostStarts, ended.size());
    EXPECT_EQ(ended.size(), StartedProcessCount() - startsBefore);
    EXPECT_EQ(0u, ended.front().first);
    EXPECT_EQ(commands.size(), ended.back().second);
    for (size_t start = 1; start < ended.size(); ++start)
        EXPECT_EQ(ended[start - 1].second, ended[start].first);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(i != 50 && i != 51, IsFolder(nameOf(i))) << i;
    EXPECT_FALSE(PathExists(folder / "refused %TEMP%"));
    EXPECT_NE(std::string::npos, ReadFileBytes(folder / "steam-commandlines.txt").find("-x \"a b\""));

    const std::string text = log.Text();
    const std::string logged49 = "Running command: cmd /c mkdir \"" + nameOf(49) + "\"\n";
    const std::string logged51 = "Running command: cmd /c \"\"" + program + "\" -x \"a b\"\"\n";
    EXPECT_NE(std::string::npos, text.find(logged49 + logged51)) << text;
    EXPECT_EQ(std::string::npos, text.find("refused"));
    size_t lines = 0;
    for (size_t at = text.find("Running command: "); at != std::string::npos; at = text.find("Running command: ", at + 1))
        ++lines;
    EXPECT_EQ(119u, lines);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CommandBatchRun,
    testing::Values(BatchCase{"ascii", "a folder with a long name to fill the line ", 1, 1},
                    BatchCase{"accented", "a folder with a long name to fill the line \xe9 ", 2, 4}),
    [](const testing::TestParamInfo<BatchCase>& param) { return std::string(param.param.name); });

// Each text comes back as written from the Windows reading of a command
// line (CommandLineToArgvW, shell32's own), whatever quotes, blanks,
// backslashes or interpreter characters it holds.
class ArgumentQuoting : public testing::TestWithParam<const char*> {};

std::wstring Widened(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length > 0 ? length - 1 : 0));
    return wide;
}

TEST_P(ArgumentQuoting, ComesBackAsWrittenFromTheWindowsReading)
{
    const std::string text = GetParam();
    const std::wstring line = Widened("\"C:\\a program\\x.exe\" -y " + QuotedArgument(text) + " last\\");
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(nullptr, arguments);
    ASSERT_EQ(4, count) << QuotedArgument(text);
    EXPECT_EQ(L"-y", std::wstring(arguments[1]));
    EXPECT_EQ(Widened(text), std::wstring(arguments[2])) << QuotedArgument(text);
    EXPECT_EQ(L"last\\", std::wstring(arguments[3]));
    LocalFree(arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ArgumentQuoting,
    testing::Values("plain", "", "C:\\my maps\\cool map.zip", "tab\there", "a\"b", "\"", "\"quoted\"",
                    "a\\\"b", "a\\\\\"b", "C:\\out dir\\", "C:\\out dir\\\\", "C:\\out\\", "\\\\server\\share\\",
                    "100%TEMP%.zip", "%CD% & echo x > y", "a^b&c|d<e>f", "(1)!x!", "-pOpen\" Sesame\\",
                    "trailing \\\" quote\\"),
    [](const testing::TestParamInfo<const char*>& param) { return ParamName(param.index, param.param); });

TEST(ProgramCommandLine, QuotesOnlyWhatNeedsItAndMasksTheSecret)
{
    ProgramCommandLine line("C:\\tools\\7zr.exe");
    line.Add("x").Add("-oC:\\out dir\\").Add("C:\\a.7z").AddSecret("Open Sesame", "-p");
    EXPECT_EQ("\"C:\\tools\\7zr.exe\" x \"-oC:\\out dir\"\\ C:\\a.7z \"-pOpen Sesame\"", line.Text());
    EXPECT_EQ("\"C:\\tools\\7zr.exe\" x \"-oC:\\out dir\"\\ C:\\a.7z \"-p***\"", line.Logged());
    EXPECT_FALSE(line.IsRefused());
    EXPECT_TRUE(ProgramCommandLine("").IsRefused());
}

// A program started directly gets its line as written: no interpreter runs
// what a name holds, expands its percent text or takes its redirections.
// The program is the Steam stand-in, which writes the line it got beside
// itself.
TEST(ProgramStart, HostileNamesReachTheProgramAndNothingElse)
{
    ScratchFolder folder("direct start");
    const std::string program = folder / "stand in.exe";
    ASSERT_TRUE(CopyFileA((ThisProgramFolder() + "\\steamstub.exe").c_str(), program.c_str(), FALSE));
    const std::string made = folder / "made.txt";
    const std::vector<std::string> names = {"a & echo made > \"" + made + "\"", "%TEMP%", "x^y|z", "\"& calc",
                                            "C:\\out dir\\"};
    ProgramCommandLine line(program);
    for (const std::string& name : names)
        line.Add(name);
    InstallLogFile log(folder / "install.log");
    const unsigned long startsBefore = StartedProcessCount();
    EXPECT_EQ(0, RunProgramLine(line, {folder / "out.txt", folder / "err.txt", ""}));
    EXPECT_EQ(1u, StartedProcessCount() - startsBefore);

    const std::string got = ReadFileBytes(folder / "steam-commandlines.txt");
    EXPECT_EQ(line.Text() + "\r\n", got);
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(Widened(got.substr(0, got.size() - 2)).c_str(), &count);
    ASSERT_EQ(static_cast<int>(names.size()) + 1, count);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(Widened(names[i]), std::wstring(arguments[i + 1]));
    LocalFree(arguments);
    EXPECT_FALSE(PathExists(made));
    EXPECT_TRUE(PathExists(folder / "out.txt"));
    EXPECT_EQ("Running command: " + line.Logged() + "\n", log.Text());
}

TEST(ProgramStart, IsRefusedForAProgramFoundNowhereOrAnOutputFileThatCannotBeMade)
{
    ScratchFolder folder("direct start");
    InstallLogFile log(folder / "install.log");
    const unsigned long startsBefore = StartedProcessCount();
    EXPECT_EQ(eRUN_NOT_STARTED, RunProgramLine(ProgramCommandLine("").Add("a"), {}));
    EXPECT_EQ("", log.Text());
    const std::string program = ThisProgramFolder() + "\\steamstub.exe";
    EXPECT_EQ(eRUN_NOT_STARTED, RunProgramLine(ProgramCommandLine(program), {folder / "missing\\out.txt", "", ""}));
    EXPECT_EQ(startsBefore, StartedProcessCount());
}

} // namespace
