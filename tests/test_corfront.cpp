// The example front end as its reader builds it: the ctest fixture
// example_bundle installs the release bundle into a folder of its own and
// compiles examples/corfront.c there against the bundle alone. This program
// only builds the Steam installation and the archives, and runs corfront.exe
// from that folder, beside the bundle's corworks.dll.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "corworks.h"

namespace {

std::string Corfront()
{
    std::string path = COR_EXAMPLE_BUNDLE "/corfront.exe";
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class CorfrontTest : public testing::Test {
protected:
    void SetUp() override { RemoveTree(TestRunFolder() + "\\appdata\\Corvan"); }
    void TearDown() override { RemoveTree(TestRunFolder() + "\\appdata\\Corvan"); }

    ProgramRun Run(const std::string& arguments) { return RunProgram(Corfront(), arguments); }
    // A pack of two Half-Life maps, which installs as a mod folder of its own.
    std::string MakeMapPack(const std::string& name)
    {
        const std::string archive = downloads_ / name;
        EXPECT_EQ(0, MakeFixtureArchive(archive, "7zr",
                                        {FixtureFile("crossfire2.bsp", "VBSP two"),
                                         FixtureFile("crossfire3.bsp", "VBSP three")}));
        return archive;
    }
    std::string HalfLifeFolder(const std::string& installed) const
    {
        return SteamSandbox::GameFolder(steam_.SecondLibrary(), "Half-Life") + "\\" + installed;
    }

    ScratchFolder steamFolder_{"steam"};
    SteamSandbox steam_{steamFolder_.Path()};
    ScratchFolder downloads_{"downloads"};
};

// The arguments come in the ANSI code page and reach the library as UTF-8;
// what it prints is UTF-8.
TEST_F(CorfrontTest, InstallsListsAndUninstallsAnArchiveOfAnAccentedName)
{
    const std::string made = MakeMapPack("made.7z");
    const std::wstring wide = Utf8ToWide(downloads_ / "hl1-caf\xC3\xA9.7z");
    ASSERT_TRUE(MoveFileW(Utf8ToWide(made).c_str(), wide.c_str()));
    const std::string ansiArchive = WideToAnsi(wide);
    const std::string ansiName = WideToAnsi(L"hl1-caf\u00E9.7z");
    ASSERT_NE("<null>", ansiArchive);
    const std::string installed = "hl1-caf\xC3\xA9.7z";

    ProgramRun run = Run("install \"" + ansiArchive + "\"");
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_EQ("", run.errors);
    EXPECT_EQ(WithCrLf("installing " + (downloads_ / installed) +
                       "\n  listing the archive\n  extracting\n  placing files\n  finishing\ninstalled " + installed +
                       "\n"),
              run.output);
    EXPECT_EQ("VBSP three", ReadFileBytes(HalfLifeFolder(ansiName) + "\\maps\\crossfire3.bsp"));

    run = Run("list");
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(Contains(run.output, WithCrLf("Steam users:\n  gordon (default)\n  alyx\nInstalled games:\n")))
        << run.output;
    EXPECT_TRUE(Contains(Lower(run.output),
                         Lower("  hl2        " + SteamSandbox::GameFolder(steam_.Root(), "Half-Life 2") +
                               "\\hl2\\maps\r\n")))
        << run.output;
    EXPECT_TRUE(Contains(run.output, "Installations:\r\n  " + installed + " (hl, installed ")) << run.output;
    EXPECT_TRUE(Contains(run.output,
                         WithCrLf("    crossfire2.bsp, never played, rated 0\n"
                                  "    crossfire3.bsp, never played, rated 0\n")))
        << run.output;

    run = Run("uninstall \"" + ansiName + "\"");
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_EQ(WithCrLf("uninstalled " + installed + "\n"), run.output);
    EXPECT_FALSE(PathExists(HalfLifeFolder(ansiName)));
    run = Run("list");
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_TRUE(Contains(run.output, "Installations:\r\n") && !Contains(run.output, installed)) << run.output;
}

TEST_F(CorfrontTest, AStopFileBesideTheArchiveCancelsTheInstall)
{
    const std::string archive = MakeMapPack("hl1-stopped.7z");
    WriteTextFile(downloads_ / "STOP", "");
    const ProgramRun run = Run("install \"" + archive + "\"");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(WithCrLf("installing " + archive + "\n  listing the archive\n"), run.output);
    EXPECT_EQ(WithCrLf(std::string("corfront: CorInstall: ") + CorStatusText(COR_CANCELLED, "CorInstall") + "\n"),
              run.errors);
    EXPECT_FALSE(PathExists(HalfLifeFolder("hl1-stopped.7z")));
    EXPECT_FALSE(Contains(Run("list").output, "hl1-stopped.7z"));
}

struct FailureCase {
    const char* arguments; // $ stands for the downloads folder
    int exitStatus;
    const char* function;  // the call named on standard error; null: the usage line
    int status;
};

const FailureCase kFailureCases[] = {
    {"install \"$\\crossfire.7z\"", 1, "CorInstall", COR_UNKNOWN_GAME},
    {"install \"$\\hl1-missing.7z\"", 1, "CorInstall", COR_NO_SUCH_FILE},
    {"uninstall hl1-never-installed.7z", 1, "CorUninstall", COR_NOT_INSTALLED},
    {"", 2, nullptr, 0},
    {"install", 2, nullptr, 0},
    {"remove hl1-x.7z", 2, nullptr, 0},
};

// Each failure is one line on standard error, in the library's words.
TEST_F(CorfrontTest, TellsEachFailureInTheLibrarysWords)
{
    MakeMapPack("crossfire.7z");
    for (const FailureCase& failure : kFailureCases) {
        std::string arguments = failure.arguments;
        const size_t folder = arguments.find('$');
        if (folder != std::string::npos)
            arguments.replace(folder, 1, downloads_.Path());
        SCOPED_TRACE(arguments);
        const ProgramRun run = Run(arguments);
        EXPECT_EQ(failure.exitStatus, run.status);
        const std::string expected =
            failure.function
                ? std::string("corfront: ") + failure.function + ": " + CorStatusText(failure.status, failure.function)
                : "usage: corfront list | install <archive> | uninstall <installed name>";
        EXPECT_EQ(0u, run.errors.find(expected)) << run.errors;
        EXPECT_FALSE(Contains(run.output, "installed ")) << run.output;
    }
}

} // namespace
