// The start-up script of an installation and the lookup of its folder in the
// records of the user folder "common", then of the other users.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "InstalledFolder.h"
#include "TestFiles.h"
#include "TestText.h"
#include "corworks.h"

namespace {

std::string RecordFileOf(const std::string& user, const std::string& installedName)
{
    return TestRunFolder() + "\\appdata\\Corvan\\Installed\\" + user + "\\" + installedName + "\\Files";
}

// When the file can't be queried the zeroed time comes back. Two failed queries would compare
// equal, so use this only on files whose existence is checked in some other way.
FILETIME LastWriteTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// The records are shared by all tests here and several reuse "mymod.zip", so they are wiped before
// and after each one. A leftover record would otherwise answer the next test's lookup.
class ValveRC : public testing::Test {
protected:
    void SetUp() override { RemoveTree(TestRunFolder() + "\\appdata\\Corvan"); }
    void TearDown() override { RemoveTree(TestRunFolder() + "\\appdata\\Corvan"); }

    ScratchFolder mGames{"games"};
};

TEST_F(ValveRC, IsCreatedEmptyInTheRecordedFolder)
{
    const std::string modFolder = mGames / "My Mod";
    CreateFolder(modFolder);
    WriteTextFile(RecordFileOf("common", "mymod.zip"), RecordBytes(modFolder) + RecordBytes(modFolder + "\\maps\\a.bsp"));

    // Only the first record line is the folder; the map path on the second must not show up in the
    // result. The space in "My Mod" has to survive too.
    EXPECT_EQ(modFolder, GetInstalledFolderForArchive("mymod.zip"));
    CreateValveRC("mymod.zip");
    // Only the mod folder existed before the call, so "cfg" must have been created along with the
    // script.
    EXPECT_TRUE(PathExists(modFolder + "\\cfg\\valve.rc"));
    EXPECT_EQ("", ReadFileBytes(modFolder + "\\cfg\\valve.rc"));
}

TEST_F(ValveRC, AnExistingScriptKeepsItsContentAndDates)
{
    const std::string modFolder = mGames / "mymod";
    const std::string script = modFolder + "\\cfg\\valve.rc";
    WriteTextFile(script, "exec autoexec.cfg\r\n");
    const FILETIME written = LastWriteTime(script);
    WriteTextFile(RecordFileOf("common", "mymod.zip"), RecordBytes(modFolder));

    // Waits longer than the usual system clock tick of about 16 ms, so that a rewrite would get a
    // visibly later time. Comparing the content alone would miss a rewrite with the same bytes.
    Sleep(20);
    CreateValveRC("mymod.zip");
    EXPECT_EQ("exec autoexec.cfg\r\n", ReadFileBytes(script));
    const FILETIME after = LastWriteTime(script);
    EXPECT_EQ(0, CompareFileTime(&written, &after));
}

// Installed for one Steam user only, the folder is found in that user's
// records; "common" comes first when both have one.
TEST_F(ValveRC, TheFolderOfAnyUserIsFound)
{
    const std::string gordons = mGames / "gordons";
    const std::string commons = mGames / "commons";
    CreateFolder(gordons);
    CreateFolder(commons);
    WriteTextFile(RecordFileOf("gordon", "mymod.zip"), RecordBytes(gordons));
    EXPECT_EQ(gordons, GetInstalledFolderForArchive("mymod.zip"));
    CreateValveRC("mymod.zip");
    EXPECT_TRUE(PathExists(gordons + "\\cfg\\valve.rc"));

    // Gordon's record stays in place, so the changed answer comes from the search order and not
    // from a missing record.
    WriteTextFile(RecordFileOf("common", "mymod.zip"), RecordBytes(commons));
    EXPECT_EQ(commons, GetInstalledFolderForArchive("mymod.zip"));
}

TEST_F(ValveRC, NothingIsCreatedWithoutARecord)
{
    const std::string modFolder = mGames / "mymod";
    WriteTextFile(RecordFileOf("common", "empty.zip"), "");
    WriteTextFile(RecordFileOf("common", "nofolder.zip"), RecordBytes(""));
    // Bait for the name "..": below the user folder it would lead back up to "Installed\Files",
    // which names modFolder. An accepted ".." would thus return a real path instead of "".
    WriteTextFile(TestRunFolder() + "\\appdata\\Corvan\\Installed\\Files", RecordBytes(modFolder));

    for (const char* name : {"empty.zip", "nofolder.zip", "missing.zip", "..", ""}) {
        EXPECT_EQ("", GetInstalledFolderForArchive(name)) << name;
        CreateValveRC(name);
    }
    CreateValveRC(nullptr);
    EXPECT_EQ("", GetInstalledFolderForArchive(nullptr));
    // The test never creates modFolder, so its absence shows that no call followed the bait
    // record.
    EXPECT_FALSE(PathExists(modFolder));
    EXPECT_FALSE(PathExists(mGames / "cfg"));
}

TEST_F(ValveRC, TheFolderLineIsCutTo1022Characters)
{
    // 1500 characters come back as the first 1022. A line of exactly 1022 is returned whole,
    // without its "\r\n" or the "z" after it, and a lone "\n" ends the line just as well.
    const std::string longLine(1500, 'x');
    WriteTextFile(RecordFileOf("common", "long.zip"), RecordBytes(longLine));
    EXPECT_EQ(std::string(1022, 'x'), GetInstalledFolderForArchive("long.zip"));
    WriteTextFile(RecordFileOf("common", "exact.zip"), std::string(1022, 'y') + "\r\nz\r\n");
    EXPECT_EQ(std::string(1022, 'y'), GetInstalledFolderForArchive("exact.zip"));
    WriteTextFile(RecordFileOf("common", "lf.zip"), "C:\\g\\mod\nrest");
    EXPECT_EQ("C:\\g\\mod", GetInstalledFolderForArchive("lf.zip"));
}

} // namespace
