#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "CorArchiveProperties.h"
#include "CorOSServices.h"
#include "Crc32.h"
#include "InstallLogFile.h"
#include "ProgramPaths.h"
#include "TestFiles.h"
#include "TestText.h"
#include "TestProcess.h"
#include "corworks.h"

namespace {

// One input and the two halves expected from it. A null output compares as "<null>", which keeps
// it apart from an empty half: "a\" gives "a" and "", while "x.bsp" has no first half at all.
struct SplitCase {
    const char* text;
    char separator;
    const char* first;
    const char* second;
};

class SplitBySeparator : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitBySeparator, SplitsAtTheLastSeparator)
{
    const SplitCase& c = GetParam();
    // Both pointers start at an address that is not null, so a "<null>" result proves that the
    // call stored null itself.
    char* first = reinterpret_cast<char*>(1);
    char* second = reinterpret_cast<char*>(1);
    ASSERT_EQ(eTEXT_DONE, CorOSServices::SplitBySeparator(c.text, c.separator, &first, &second));
    EXPECT_EQ(c.first, TakeText(first));
    EXPECT_EQ(c.second, TakeText(second));
}

// The cut is at the last separator, which is dropped: archive.tar.7z gives archive.tar and 7z.
// Without a separator the whole text becomes the second half and the first is null, as with
// README. A separator at index 0 also gives a null first half, whereas one at the end gives an
// empty second half.
INSTANTIATE_TEST_SUITE_P(Texts, SplitBySeparator,
                         testing::Values(SplitCase{"maps\\graphs\\x.ain", '\\', "maps\\graphs", "x.ain"},
                                         SplitCase{"x.bsp", '\\', "<null>", "x.bsp"},
                                         SplitCase{"\\x.bsp", '\\', "<null>", "x.bsp"},
                                         SplitCase{"a\\", '\\', "a", ""},
                                         SplitCase{"", '\\', "<null>", "<null>"},
                                         SplitCase{"pak0.pak", '.', "pak0", "pak"},
                                         SplitCase{"archive.tar.7z", '.', "archive.tar", "7z"},
                                         SplitCase{"README", '.', "<null>", "README"}),
                         [](const testing::TestParamInfo<SplitCase>& param) {
                             // GoogleTest wants case names that are unique and free of characters
                             // such as backslashes and dots, so the raw text cannot serve as the
                             // name.
                             return ParamName(param.index, param.param.text);
                         });

// SplitBySeparator and SplitFileFromExtension report a null output as eTEXT_NULL_ARGUMENT.
// SplitPath keeps that code for its null text and reports a null output as eTEXT_NULL_OUTPUT, so a
// caller comparing codes must know which one it called.
TEST(SplitBySeparatorArguments, NullsAreRefusedAndLeaveTheOutputsAlone)
{
    char* first = nullptr;
    char* second = nullptr;
    EXPECT_EQ(eTEXT_NULL_ARGUMENT, CorOSServices::SplitBySeparator(nullptr, '\\', &first, &second));
    EXPECT_EQ(eTEXT_NULL_ARGUMENT, CorOSServices::SplitBySeparator("a\\b", '\\', nullptr, &second));
    EXPECT_EQ(eTEXT_NULL_ARGUMENT, CorOSServices::SplitFileFromExtension("a.b", &first, nullptr));
    EXPECT_EQ(eTEXT_NULL_ARGUMENT, CorOSServices::SplitPath(nullptr, &first, &second));
    EXPECT_EQ(eTEXT_NULL_OUTPUT, CorOSServices::SplitPath("a\\b", nullptr, &second));
    EXPECT_EQ(eTEXT_NULL_OUTPUT, CorOSServices::SplitPath("a\\b", &first, nullptr));
    // Each refused call above had at least one valid output, so two nulls here mean that no half
    // was stored before the refusal.
    EXPECT_EQ(nullptr, first);
    EXPECT_EQ(nullptr, second);

    ASSERT_EQ(eTEXT_DONE, CorOSServices::SplitFileFromExtension("pak0.pak", &first, &second));
    EXPECT_EQ("pak0", TakeText(first));
    EXPECT_EQ("pak", TakeText(second));
}

// A separator is added unless the first part is empty or already ends in one. A leading separator
// of the second part is kept, so "C:\a" and "\b" give two backslashes, and an empty second part
// leaves "C:\a\" with its trailing one.
TEST(Joining, AddsTheSeparatorOnlyWhereMissing)
{
    const struct {
        const char* first;
        const char* second;
        const char* joined;
    } cases[] = {
        {"C:\\a", "b", "C:\\a\\b"},
        {"C:\\a\\", "b", "C:\\a\\b"},
        {"C:\\a", "\\b", "C:\\a\\\\b"},
        {"", "b", "b"},
        {"C:\\a", "", "C:\\a\\"},
    };
    for (const auto& c : cases) {
        char* out = nullptr;
        ASSERT_EQ(eTEXT_DONE, CorOSServices::MakePath(c.first, c.second, &out));
        EXPECT_EQ(c.joined, TakeText(out)) << c.first << " + " << c.second;
    }
    char* out = nullptr;
    ASSERT_EQ(eTEXT_DONE, CorOSServices::AppendFileToExtension("hl2", "bundle", &out));
    EXPECT_EQ("hl2.bundle", TakeText(out));
    // AppendWithSeparator has separate codes for a null part and a null output, unlike
    // SplitBySeparator.
    EXPECT_EQ(eTEXT_NULL_ARGUMENT, CorOSServices::AppendWithSeparator(nullptr, "b", '\\', &out));
    EXPECT_EQ(eTEXT_NULL_ARGUMENT, CorOSServices::AppendWithSeparator("a", nullptr, '\\', &out));
    EXPECT_EQ(eTEXT_NULL_OUTPUT, CorOSServices::AppendWithSeparator("a", "b", '\\', nullptr));
}

TEST(TempFolder, IsCachedUntilCleanData)
{
    CorOSServices::CleanData();
    char* first = CorOSServices::GetTempFolder();
    ASSERT_NE(nullptr, first);
    // This compares addresses, not text: the second call returns the very same buffer, so it
    // belongs to the cache and not to the caller.
    EXPECT_EQ(first, CorOSServices::GetTempFolder());
    // The text is copied because the pointer may no longer be valid after the next CleanData.
    const std::string original = first;

    SetEnvironmentVariableA("TEMP", "C:\\elsewhere");
    EXPECT_EQ(original, CorOSServices::GetTempFolder());
    CorOSServices::CleanData();
    EXPECT_STREQ("C:\\elsewhere", CorOSServices::GetTempFolder());

    // A null value removes TEMP from the environment. The result is then null and not some other
    // folder, so callers have to expect null.
    SetEnvironmentVariableA("TEMP", nullptr);
    CorOSServices::CleanData();
    EXPECT_EQ(nullptr, CorOSServices::GetTempFolder());

    // The variable and the cache both outlive this test, so both are put back; otherwise later
    // users of the temp folder would get null.
    SetEnvironmentVariableA("TEMP", original.c_str());
    CorOSServices::CleanData();
    EXPECT_EQ(original, CorOSServices::GetTempFolder());
}

TEST(InstallDataFolder, IsTheUserFolderBelowTheRoot)
{
    const std::string root = TestRunFolder() + "\\appdata\\Corvan\\Installed";
    EXPECT_EQ(root + "\\gordon", TakeText(CorOSServices::GetInstallDataFolder("gordon")));
    EXPECT_EQ(root + "\\common", TakeText(CorOSServices::GetInstallDataFolder("common")));
}

TEST(InstallDataFolder, RefusesNamesThatAreNotOnePlainFolder)
{
    // Appended to the root, ".." would climb out of it, either slash would add a level, and a
    // colon could name a drive. The empty name would give the root itself. The cast gives the list
    // one element type, which a bare nullptr among the literals would prevent.
    for (const char* name : {static_cast<const char*>(nullptr), "", ".", "..", "..\\x", "a\\b", "a/b", "C:x", "C:"})
        EXPECT_EQ("<null>", TakeText(CorOSServices::GetInstallDataFolder(name))) << (name ? name : "null");
}

class RunCommand : public testing::Test {
protected:
    // Taking the command by value gives the call a writable buffer that lasts until it returns. A
    // wait of 1 yields the child's exit code, and logged, if given, replaces the command in the
    // install log.
    int Run(std::string command, int wait, const char* logged = nullptr)
    {
        return CorOSServices::RunCommand(&command[0], wait, logged);
    }
    // Runs this program again as a child that sleeps, so a test decides how long the child lives.
    // The quotes keep a path with blanks in one piece. ReturnsTheExitCode relies on such a child
    // ending with 7.
    std::string SleeperCommand(int milliseconds)
    {
        return "\"" + ThisProgramPath() + "\" --sleep-ms " + std::to_string(milliseconds);
    }
};

TEST_F(RunCommand, ReturnsTheExitCode)
{
    EXPECT_EQ(0, Run("cmd /c exit 0", 1));
    EXPECT_EQ(3, Run("cmd /c exit 3", 1));
    EXPECT_EQ(7, Run(SleeperCommand(10), 1));
}

TEST_F(RunCommand, FailsWithoutACommandOrAProgram)
{
    // A null command and a program that cannot be found share one code, which says that no child
    // ran.
    EXPECT_EQ(eRUN_NOT_STARTED, CorOSServices::RunCommand(nullptr, 1));
    EXPECT_EQ(eRUN_NOT_STARTED, Run("no-such-program-anywhere.exe", 1));
}

TEST_F(RunCommand, ReportsStillActiveWithoutWaiting)
{
    // 259 is STILL_ACTIVE, which Windows gives as the exit code of a process that has not ended.
    // The child sleeps for 3000 ms and the call must be back within 2500, so a call that waited
    // would fail. The unsigned difference stays right even if the tick count wraps.
    const DWORD started = GetTickCount();
    EXPECT_EQ(259, Run(SleeperCommand(3000), 0));
    EXPECT_LT(GetTickCount() - started, 2500u);
}

TEST_F(RunCommand, LogsEachCommandOrItsMaskedText)
{
    ScratchFolder folder("log");
    const std::string logPath = folder / "install.log";
    // Binary mode keeps a written line feed as it is, so the comparison with bare \n below holds.
    FILE* log = std::fopen(logPath.c_str(), "wb");
    ASSERT_NE(nullptr, log);
    SetCorInstallLogFilePtr(log);
    EXPECT_EQ(log, GetCorInstallLogFilePtr());

    Run("cmd /c exit 0", 1);
    Run("cmd /c echo secret>nul", 1, "cmd /c echo ***>nul");
    // Clearing the pointer first shows that the third command leaves no line, and it keeps the
    // library from holding a FILE that is about to be closed.
    SetCorInstallLogFilePtr(nullptr);
    Run("cmd /c exit 1", 1);
    std::fclose(log);

    EXPECT_EQ("Running command: cmd /c exit 0\nRunning command: cmd /c echo ***>nul\n", ReadFileBytes(logPath));
}

// A child has no console to ask: a prompt for input reads the end of its
// input and the command ends instead of waiting for an answer nobody can
// give.
TEST_F(RunCommand, AChildAskingForInputEndsAtOnce)
{
    // A second thread runs the command so that a hang becomes a failure and not a stuck test run.
    // The & goes on to exit 4 whatever set /p returned, so a 4 proves that the command got past
    // the prompt.
    std::packaged_task<int()> prompt([this] { return Run("cmd /c set /p answer=Continue? & exit 4", 1); });
    std::future<int> status = prompt.get_future();
    std::thread running(std::move(prompt));
    if (status.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // Joining would wait on the same hang, and destroying a thread that is still joinable
        // would end the whole process.
        running.detach();
        FAIL() << "the command still waits for input";
    }
    running.join();
    EXPECT_EQ(4, status.get());
}

// The host's inheritable handles stay with the host: the write end of a
// pipe it reads is closed once the host closes it, even while a child runs.
TEST_F(RunCommand, AChildKeepsNoHandleOfTheHost)
{
    // TRUE makes both pipe ends inheritable, so a child started with plain handle inheritance
    // would get its own copy of writeEnd.
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    EXPECT_EQ(259, Run(SleeperCommand(5000), 0));
    CloseHandle(writeEnd);
    DWORD available = 0;
    // The peek reports a broken pipe once no process holds the write end. Had the child, which
    // sleeps for five seconds, kept a copy, the call would succeed with 0 bytes available.
    EXPECT_FALSE(PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_BROKEN_PIPE), GetLastError());
    CloseHandle(readEnd);
}

// What a command redirects still arrives where it says.
TEST_F(RunCommand, RedirectedOutputArrives)
{
    ScratchFolder folder("redirected");
    // The / binds tighter than +, so the path is complete before the quotes go around it. cmd
    // opens the target itself and needs no handle from the host for that.
    EXPECT_EQ(0, Run("cmd /c echo written>\"" + folder / "out.txt" + "\"", 1));
    EXPECT_EQ("written\r\n", ReadFileBytes(folder / "out.txt"));
}

// A cmd.exe in the current folder (a copy of the Steam stand-in, which
// writes steam-commandlines.txt beside itself when run) is never started in
// place of the system's.
TEST_F(RunCommand, StartsCmdFromTheSystemFolderOnly)
{
    ScratchFolder folder("planted");
    // For a bare program name CreateProcess looks in the current folder before the system folder,
    // so this copy would be started unless cmd is called by its full path.
    ASSERT_TRUE(CopyFileA((ThisProgramFolder() + "\\steamstub.exe").c_str(), (folder / "cmd.exe").c_str(), FALSE));
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.Path().c_str()));
    const int status = Run("cmd /c exit 3", 1);
    // Here the child looks at its own environment: 5 means that the variable was set for it, 6
    // that it was not.
    const int defined = Run("cmd /c if defined NoDefaultCurrentDirectoryInExePath (exit 5) else (exit 6)", 1);
    // The current folder is restored ahead of the checks, since Windows does not delete a folder
    // that is still a process's current one.
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(3, status);
    // Windows' cmd then looks up programs without its current folder; Wine's
    // does not, hence xcopy too goes by its full path.
    EXPECT_EQ(5, defined);
    EXPECT_FALSE(PathExists(folder / "steam-commandlines.txt"));
}

TEST_F(RunCommand, RefusesACmdLineLongerThanCmdTakes)
{
    // cmd takes at most 8191 characters. The start has 11, so 8180 x's reach the limit exactly and
    // must run, while 8181 must be refused. rem ignores the rest of its line, so the filler has no
    // effect.
    const std::string start = "cmd /c rem ";
    EXPECT_EQ(0, Run(start + std::string(8191 - start.size(), 'x'), 1));
    EXPECT_EQ(eRUN_NOT_STARTED, Run(start + std::string(8192 - start.size(), 'x'), 1));
}

// What one export returns for a name or path of 8,000 characters.
struct OverlongCase {
    const char* name;
    // The number that means refusal: -1 from exports with a status or count, eMOD_TYPE_NONE from
    // those that return a type, and 0 where the lambda supplies the number itself or through
    // Released.
    int refused;
    std::function<int(const char* text)> call;
};

// GoogleTest finds this overload by the argument's type when it prints a parameter; without it, a
// failure would show the struct as raw bytes.
void PrintTo(const OverlongCase& overlong, std::ostream* out)
{
    *out << overlong.name;
}

class OverlongText : public testing::TestWithParam<OverlongCase> {};

// No such text makes a valid path or command line: every export refuses it
// before it runs anything.
TEST_P(OverlongText, IsRefusedBeforeAnyCommand)
{
    ScratchFolder folder("overlong");
    InstallLogFile log(folder / "install.log");
    // The text is 8003 characters long with its drive. Arguments that take a path get it whole,
    // and those that take a plain name get overlong + 3, so that they are refused for their length
    // and not for the colon or backslash.
    const std::string text = "C:\\" + std::string(8000, 'n');
    EXPECT_EQ(GetParam().refused, GetParam().call(text.c_str()));
    // A command that had run would have left a line here. For exports without a result this is the
    // check that counts.
    EXPECT_EQ("", log.Text());
}

// FreeCorInstalledFile releases the block and sets the pointer to null, so 0 means that nothing is
// left over, not that there was no text. Exports that return a pointer can thus be held against a
// number.
int Released(char* text)
{
    FreeCorInstalledFile(reinterpret_cast<void**>(&text));
    return text ? 1 : 0;
}

// Each entry makes one argument overlong and keeps the other texts short, so a refusal can be put
// down to that argument. That is why InstallArchive appears twice, once for the path and once for
// the user. The lambdas bring the different signatures to the single form that call stores.
INSTANTIATE_TEST_SUITE_P(
    Exports, OverlongText,
    testing::Values(
        OverlongCase{"InstallArchivePath", -1,
                     [](const char* overlong) { return InstallArchive(overlong, "gordon", nullptr, nullptr, nullptr); }},
        OverlongCase{"InstallArchiveUser", -1,
                     [](const char* overlong) { return InstallArchive("C:\\a.zip", overlong + 3, nullptr, nullptr, nullptr); }},
        OverlongCase{"InstallBSPGame", -1,
                     [](const char* overlong) { return InstallBSP("C:\\a.bsp", "gordon", overlong + 3, nullptr, nullptr); }},
        OverlongCase{"UninstallArchive", -1, [](const char* overlong) { return UninstallArchive(overlong + 3, "gordon"); }},
        OverlongCase{"UninstallArchiveUser", -1, [](const char* overlong) { return UninstallArchive("a.zip", overlong + 3); }},
        OverlongCase{"GetArchiveTypeFromInstalledName", eMOD_TYPE_NONE,
                     [](const char* overlong) {
                         char* game = nullptr;
                         return GetArchiveTypeFromInstalledName(overlong + 3, &game, nullptr, "gordon") + Released(game);
                     }},
        OverlongCase{"GetListOfInstalledArchives", -1,
                     [](const char* overlong) {
                         char** names = nullptr;
                         return GetListOfInstalledArchives(&names, overlong + 3);
                     }},
        OverlongCase{"GetLinesForInstalledArchiveFromFile", -1,
                     [](const char* overlong) {
                         char** lines = nullptr;
                         return GetLinesForInstalledArchiveFromFile(overlong + 3, &lines, nullptr, nullptr, "gordon");
                     }},
        OverlongCase{"GetListOfMapsForArchive", -1,
                     [](const char* overlong) {
                         InstalledMapRecord* maps = nullptr;
                         return GetListOfMapsForArchive("gordon", overlong + 3, &maps);
                     }},
        OverlongCase{"SetMapAsPlayed", -1, [](const char* overlong) { return SetMapAsPlayed("a.zip", overlong + 3, "gordon"); }},
        OverlongCase{"SetRatingForMap", -1, [](const char* overlong) { return SetRatingForMap(overlong + 3, "m", "gordon", 1); }},
        OverlongCase{"GetLinesInFile", -1,
                     [](const char* overlong) {
                         char** lines = nullptr;
                         return GetLinesInFile(overlong, &lines);
                     }},
        OverlongCase{"RunMapOrModForGameFolder", -1,
                     [](const char* overlong) { return RunMapOrModForGame("bs", "m", overlong + 3, 4, nullptr); }},
        OverlongCase{"GetArchiveType", eMOD_TYPE_NONE, [](const char* overlong) { return GetArchiveType(overlong); }},
        OverlongCase{"GetMapsPathForGame", 0, [](const char* overlong) { return Released(GetMapsPathForGame(overlong + 3)); }},
        OverlongCase{"CleanupForArchive", 0,
                     [](const char* overlong) {
                         // The name comes to 8006 characters: bs, the 8000 and .zip.
                         CleanupForArchive((std::string("bs") + (overlong + 3) + ".zip").c_str(), 0);
                         return 0;
                     }},
        OverlongCase{"ArchiveUserFolder", 0,
                     [](const char* overlong) {
                         ArchiveUserFolder(overlong, "gordon");
                         return 0;
                     }},
        OverlongCase{"CreateValveRC", 0,
                     [](const char* overlong) {
                         CreateValveRC(overlong + 3);
                         return 0;
                     }}),
    [](const testing::TestParamInfo<OverlongCase>& param) { return std::string(param.param.name); });

TEST(Mkdir, CreatesEveryMissingFolder)
{
    ScratchFolder folder("mkdir");
    // Three levels are missing, and the first has a blank in its name, which an unquoted command
    // argument would split in two.
    const std::string nested = folder / "a b\\c\\d";
    EXPECT_EQ(0, CorOSServices::Mkdir(nested.c_str()));
    EXPECT_TRUE(IsFolder(nested));
    // An existing folder gives a nonzero result too, so such a result does not mean that the
    // folder is missing.
    EXPECT_NE(0, CorOSServices::Mkdir(nested.c_str()));
    EXPECT_EQ(eRUN_NOT_STARTED, CorOSServices::Mkdir(nullptr));
}

// windows.h defines CopyFile as a macro, so this class is compiled under the expanded name. The
// calls write CopyFileA outright.
class CopyFile : public testing::TestWithParam<size_t> {};

TEST_P(CopyFile, CopiesEveryByte)
{
    ScratchFolder folder("copy");
    std::string bytes(GetParam(), '\0');
    // As 7 and 256 share no factor, 256 bytes in a row hold every byte value, line breaks
    // included. Index 73 gives 512, which is cut to 0, so a copy that treats the bytes as text
    // would not pass.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + 1);
    WriteTextFile(folder / "source.bin", bytes);
    // The target already holds 5000 bytes. For the smaller sizes a copy that did not truncate it
    // would leave x's at the end.
    WriteTextFile(folder / "target.bin", std::string(5000, 'x'));

    EXPECT_EQ(eCOPY_DONE, CorOSServices::CopyFileA((folder / "source.bin").c_str(), (folder / "target.bin").c_str()));
    EXPECT_EQ(bytes, ReadFileBytes(folder / "target.bin"));
}

// Zero and the neighbours of 1024 are where copying in blocks tends to lose or add a byte.
INSTANTIATE_TEST_SUITE_P(Sizes, CopyFile, testing::Values(0, 1, 1023, 1024, 1025, 2048, 100000),
                         [](const testing::TestParamInfo<size_t>& param) {
                             return std::to_string(param.param) + "Bytes";
                         });

TEST(CopyFileErrors, NamesWhatFailed)
{
    ScratchFolder folder("copyerrors");
    WriteTextFile(folder / "source.bin", "content");
    const std::string source = folder / "source.bin";
    EXPECT_EQ(eCOPY_NULL_ARGUMENT, CorOSServices::CopyFileA(nullptr, source.c_str()));
    EXPECT_EQ(eCOPY_NULL_ARGUMENT, CorOSServices::CopyFileA(source.c_str(), nullptr));
    EXPECT_EQ(eCOPY_SOURCE_NOT_OPENED,
              CorOSServices::CopyFileA((folder / "missing.bin").c_str(), (folder / "t.bin").c_str()));
    EXPECT_EQ(eCOPY_TARGET_NOT_OPENED, CorOSServices::CopyFileA(source.c_str(), (folder / "no folder\\t.bin").c_str()));
    // A missing source must leave no empty target behind, so the source has to be opened before
    // the target is created.
    EXPECT_FALSE(PathExists(folder / "t.bin"));
}

// Wine reaches the Linux devices through drive Z: reading the process's own
// memory file fails at offset 0, and writing to /dev/full fails for want of
// space: a copy that breaks off half-way must not pass for a copy.
TEST(CopyFileErrors, AFailedReadOrWriteIsReported)
{
    ScratchFolder folder("copyfailures");
    const std::string source = folder / "source.bin";
    WriteTextFile(source, std::string(100000, 's'));
    // Failed reads and failed writes share one code, so a caller learns that the copy is partial
    // but not which side broke.
    EXPECT_EQ(eCOPY_INCOMPLETE, CorOSServices::CopyFileA("Z:\\proc\\self\\mem", (folder / "target.bin").c_str()));
    EXPECT_EQ(eCOPY_INCOMPLETE, CorOSServices::CopyFileA(source.c_str(), "Z:\\dev\\full"));
}

struct CrcCase {
    const char* name;
    std::string bytes;
    uint32_t crc;
};

void PrintTo(const CrcCase& test, std::ostream* out)
{
    *out << test.name;
}

class Crc32Sums : public testing::TestWithParam<CrcCase> {};

// The sum of the whole, of the bytes fed in two pieces, and of the file.
TEST_P(Crc32Sums, AreTheStandardSums)
{
    const std::string& bytes = GetParam().bytes;
    EXPECT_EQ(GetParam().crc, Crc32(bytes.data(), bytes.size()));
    const size_t half = bytes.size() / 2;
    EXPECT_EQ(GetParam().crc, Crc32(bytes.data() + half, bytes.size() - half, Crc32(bytes.data(), half)));

    ScratchFolder folder("crc");
    WriteTextFile(folder / "file.bin", bytes);
    uint32_t crc = 0;
    unsigned long long size = 1;
    ASSERT_TRUE(FileCrc32(folder / "file.bin", crc, size));
    EXPECT_EQ(GetParam().crc, crc);
    EXPECT_EQ(bytes.size(), size);
}

INSTANTIATE_TEST_SUITE_P(Known, Crc32Sums,
                         testing::Values(CrcCase{"Nothing", "", 0},
                                         CrcCase{"CheckValue", "123456789", 0xCBF43926u},
                                         CrcCase{"Letter", "a", 0xE8B7BE43u},
                                         CrcCase{"Zeros", std::string(32, '\0'), 0x190A55ADu}),
                         [](const testing::TestParamInfo<CrcCase>& param) { return std::string(param.param.name); });

// A file of several read blocks sums as 7-Zip sums it.
TEST(FileCrc32, IsTheSumSevenZipGives)
{
    ScratchFolder folder("crc7z");
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 131 + i / 7);
    WriteTextFile(folder / "big.bin", bytes);
    uint32_t crc = 0;
    unsigned long long size = 0;
    ASSERT_TRUE(FileCrc32(folder / "big.bin", crc, size));
    EXPECT_EQ(200000u, size);

    const ProgramRun run = RunProgram(HelperProgramPath("7zr.exe"), "h -scrcCRC32 \"" + (folder / "big.bin") + "\"");
    ASSERT_EQ(0, run.status) << run.output;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%08X", static_cast<unsigned>(crc));
    EXPECT_NE(std::string::npos, run.output.find(std::string("CRC32  for data:              ") + expected))
        << run.output;
}

// Eight bytes at a time against one bit at a time, for every length and
// split around the eight-byte steps.
TEST(Crc32, AgreesWithABitwiseReference)
{
    const auto reference = [](const std::string& bytes) {
        uint32_t crc = 0xFFFFFFFFu;
        for (const char c : bytes) {
            crc ^= static_cast<unsigned char>(c);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        return ~crc;
    };
    std::string bytes;
    for (size_t length = 0; length <= 40; ++length) {
        for (size_t split = 0; split <= length; ++split)
            ASSERT_EQ(reference(bytes), Crc32(bytes.data() + split, length - split, Crc32(bytes.data(), split)))
                << length << " bytes split at " << split;
        bytes += static_cast<char>(length * 151 + 7);
    }
}

TEST(FileCrc32, AFileThatCannotBeReadLeavesTheSumAlone)
{
    ScratchFolder folder("crcmissing");
    uint32_t crc = 7;
    unsigned long long size = 9;
    EXPECT_FALSE(FileCrc32(folder / "missing.bin", crc, size));
    EXPECT_FALSE(FileCrc32("Z:\\proc\\self\\mem", crc, size));
    EXPECT_EQ(7u, crc);
    EXPECT_EQ(9u, size);
}

// In the pattern d stands for a digit and the other characters for themselves. A terminator
// matches neither, so a short text ends the loop before it reads past the end. Just the shape is
// checked: 9999-99-99 99:99 passes.
bool HasDateFormat(const char* text)
{
    const char* pattern = "dddd-dd-dd dd:dd";
    for (int i = 0; i < 16; ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i])
            return false;
    }
    return text[16] == '\0';
}

// Local time now, in the library's format, read independently of it.
std::string LocalNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute);
    return text;
}

TEST(Dates, NowIsSixteenCharactersOfLocalTime)
{
    char buffer[32];
    // Sixteen characters and the terminator fill indexes 0 to 16, so index 17 must still hold the
    // marker. A caller's buffer therefore needs 17 bytes.
    std::memset(buffer, '#', sizeof buffer);
    // The minute can change during the call, so the clock is read on both sides of it and either
    // value is accepted.
    const std::string before = LocalNow();
    CorOSServices::GetDateTimeNow(buffer);
    const std::string after = LocalNow();
    ASSERT_TRUE(HasDateFormat(buffer)) << buffer;
    EXPECT_TRUE(buffer == before || buffer == after) << buffer;
    EXPECT_EQ('#', buffer[17]);
}

TEST(Dates, FileDatesFollowSetFileDatesToNow)
{
    ScratchFolder folder("dates");
    std::string path = folder / "old.txt";
    WriteTextFile(path, "x");
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME longAgo{};
    // Noon on 1 January stays in the year 2000 when converted to local time, even twelve hours
    // behind UTC. The third member is the day of the week, which SystemTimeToFileTime ignores.
    SYSTEMTIME y2000{2000, 1, 0, 1, 12, 0, 0, 0};
    SystemTimeToFileTime(&y2000, &longAgo);
    SetFileTime(file, &longAgo, &longAgo, &longAgo);
    CloseHandle(file);

    char created[17], accessed[17], written[17];
    // A date that is not wanted may be passed as null.
    CorOSServices::GetFileDates(&path[0], created, nullptr, written);
    EXPECT_EQ(std::string(created).substr(0, 4), "2000");
    EXPECT_EQ(std::string(written).substr(0, 4), "2000");

    const std::string before = LocalNow();
    CorOSServices::SetFileDatesToNow(&path[0], 4);
    const std::string after = LocalNow();
    CorOSServices::GetFileDates(&path[0], created, accessed, written);
    EXPECT_TRUE(HasDateFormat(written));
    EXPECT_TRUE(written == before || written == after) << written;
}

TEST(Dates, AMissingFileLeavesTheBuffersAlone)
{
    char buffer[17] = "untouched";
    std::string missing = TestRunFolder() + "\\missing.txt";
    // One buffer serves as all three outputs, so a write to any of them would change the text.
    CorOSServices::GetFileDates(&missing[0], buffer, buffer, buffer);
    CorOSServices::GetFileDates(nullptr, buffer, buffer, buffer);
    // Setting dates must not create the file, which the last check confirms.
    CorOSServices::SetFileDatesToNow(&missing[0], 7);
    EXPECT_STREQ("untouched", buffer);
    EXPECT_FALSE(PathExists(missing));
}

} // namespace
