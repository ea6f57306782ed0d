// The DLL as a front end meets it: dll_round_trip.exe links corworks.dll
// through its import library and includes only include/; this program only
// builds the Steam installation and the archive it works on.
#include <gtest/gtest.h>

#include <string>

#include "ArchiveFixtures.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"

namespace {

TEST(DllRoundTrip, InstallsListsRatesAndUninstallsThroughTheExports)
{
    ScratchFolder folder("steam");
    SteamSandbox steam(folder.Path());
    const std::string archive = folder / "downloads\\hl1-crossfire-pack.7z";
    ASSERT_EQ(0, MakeFixtureArchive(archive, "7zr",
                                    {FixtureFile("crossfire2.bsp", "VBSP two"),
                                     FixtureFile("crossfire3.bsp", "VBSP three")}));
    const std::string target =
        SteamSandbox::GameFolder(steam.SecondLibrary(), "Half-Life") + "\\hl1-crossfire-pack.7z";

    const ProgramRun run = RunProgram(ThisProgramFolder() + "\\dll_round_trip.exe",
                                      "\"" + archive + "\" gordon hl1-crossfire-pack.7z crossfire3.bsp");
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ("", run.errors);
    EXPECT_NE(std::string::npos, run.output.find("uninstalled hl1-crossfire-pack.7z")) << run.output;
    EXPECT_FALSE(PathExists(target));
}

} // namespace
