// Cor7zArchive against real archives made by real tools, listed and
// extracted by the real 7zr.exe; the install log shows the commands run.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "InstallLogFile.h"
#include "TestFiles.h"
#include "corworks.h"

namespace {

std::vector<std::string> SortedPaths(const Cor7zEntryList& entries)
{
    std::vector<std::string> paths;
    for (const Cor7zArchiveEntry* entry : entries)
        paths.push_back((entry->GetType() == e7Z_ENTRY_FOLDER ? "D " : "F ") + std::string(entry->GetPath()));
    std::sort(paths.begin(), paths.end());
    return paths;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

const std::vector<FixtureItem>& ModTree()
{
    static const std::vector<FixtureItem> items = {
        FixtureFolder("MyMod"),
        FixtureFolder("MyMod\\maps"),
        FixtureFile("MyMod\\GameInfo.txt", "\"GameInfo\" {}"),
        FixtureFile("MyMod\\maps\\My Map.bsp", "map one"),
        FixtureFile("MyMod\\maps\\2fort.BSP", "map two"),
        FixtureFile("Read Me.txt", "read me"),
    };
    return items;
}

const std::vector<std::string> kModTreeEntries = {"D mymod", "D mymod\\maps", "F mymod\\gameinfo.txt",
                                                  "F mymod\\maps\\2fort.bsp", "F mymod\\maps\\my map.bsp",
                                                  "F read me.txt"};

class ArchiveOfTool : public testing::TestWithParam<const char*> {
protected:
    ScratchFolder folder{"tools"};
};

TEST_P(ArchiveOfTool, ListsEveryEntryLowerCasedWithItsKind)
{
    const std::string path = folder / (std::string("Mod Archive.") + (GetParam()[0] == 'r' ? "rar" : GetParam()[0] == 'i' ? "zip" : "7z"));
    ASSERT_EQ(0, MakeFixtureArchive(path, GetParam(), ModTree()));
    ASSERT_TRUE(PathExists(path));
    const Cor7zArchive archive(path.c_str());
    EXPECT_EQ(kModTreeEntries, SortedPaths(archive.GetAllEntries()));
    EXPECT_EQ((std::vector<std::string>{"F mymod\\maps\\2fort.bsp", "F mymod\\maps\\my map.bsp"}),
              SortedPaths(archive.GetBSPEntries()));
    EXPECT_EQ(path, archive.GetArchivePath());
    EXPECT_STREQ(path.substr(path.find_last_of('\\') + 1).c_str(), archive.GetFilePart());
}

INSTANTIATE_TEST_SUITE_P(Tools, ArchiveOfTool, testing::Values("7zr", "7zr-solid", "infozip", "rar4"));

TEST(ArchiveAttributes, ReadOnlyFilesAreListedHiddenAndSystemFilesAreNot)
{
    ScratchFolder folder("attributes");
    const std::string path = folder / "flags.zip";
    ASSERT_EQ(0, MakeFixtureArchive(path, "7zr",
                       {FixtureFile("maps\\a.bsp"), FixtureItem{"maps\\locked.bsp", "x", false, FILE_ATTRIBUTE_READONLY},
                        FixtureItem{"maps\\secret.bsp", "x", false, FILE_ATTRIBUTE_HIDDEN},
                        FixtureItem{"Thumbs.db", "x", false, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}}));
    // The flags really are in the archive: 7zr shows them in its listing.
    const std::string listing = folder / "listing.txt";
    ASSERT_EQ(0, Cor7zArchive::Execute7ZCommand(("l \"" + path + "\" > \"" + listing + "\"").c_str(), 1));
    EXPECT_NE(std::string::npos, ReadFileBytes(listing).find(" .R..A "));
    EXPECT_NE(std::string::npos, ReadFileBytes(listing).find(" ..H.A "));
    EXPECT_NE(std::string::npos, ReadFileBytes(listing).find(" ..HSA "));

    const Cor7zArchive archive(path.c_str());
    EXPECT_EQ((std::vector<std::string>{"D maps", "F maps\\a.bsp", "F maps\\locked.bsp"}),
              SortedPaths(archive.GetAllEntries()));
}

TEST(ArchiveName, OnlyArchiveExtensionsAreListed)
{
    ScratchFolder folder("names");
    const std::vector<FixtureItem> items = {FixtureFile("maps\\a.bsp")};
    InstallLogFile log(folder / "install.log");

    ASSERT_EQ(0, MakeFixtureArchive(folder / "notes.txt", "rar4", items));
    const Cor7zArchive notes((folder / "notes.txt").c_str());
    EXPECT_TRUE(notes.GetAllEntries().empty());
    EXPECT_EQ(nullptr, notes.GetFilePart());
    EXPECT_EQ("", notes.GetArchivePath());
    EXPECT_EQ("", log.Text()); // nothing run

    // Without a dot the whole path is tested: "zipfiles" names an archive kind.
    ASSERT_EQ(0, MakeFixtureArchive(folder / "zipfiles\\readme", "rar4", items));
    const Cor7zArchive readme((folder / "zipfiles\\readme").c_str());
    EXPECT_EQ((std::vector<std::string>{"F maps\\a.bsp"}), SortedPaths(readme.GetAllEntries()));
    EXPECT_STREQ("readme", readme.GetFilePart());
}

TEST(ArchiveListing, FailureLeavesNoEntriesAndReportsTheExitCode)
{
    ScratchFolder folder("broken");
    WriteTextFile(folder / "broken.zip", "this is no archive");
    Cor7zArchive archive((folder / "broken.zip").c_str());
    EXPECT_TRUE(archive.GetAllEntries().empty());
    EXPECT_EQ(2, archive.FillListOfEntries());
    EXPECT_EQ(eMOD_TYPE_NONE, archive.GetModType());
}

class EncryptedArchive : public testing::Test {
protected:
    void SetUp() override
    {
        WriteFixtureTree(folder / "tree", {FixtureFile("maps\\a.bsp", "secret map")});
        ASSERT_EQ(0, MakeArchiveWith7zr(headersHidden, folder / "tree", "-t7z -pOpen-Sesame -mhe=on"));
        ASSERT_EQ(0, MakeArchiveWith7zr(contentOnly, folder / "tree", "-t7z -pOpen-Sesame"));
    }

    ScratchFolder folder{"encrypted"};
    std::string headersHidden = folder / "hidden.7z";
    std::string contentOnly = folder / "content.7z";
};

// Without a password 7zr would ask on a console nobody sees and never end;
// the empty password switch makes it fail at once.
TEST_F(EncryptedArchive, WithoutPasswordListingAndExtractionFailAtOnce)
{
    InstallLogFile log(folder / "install.log");
    Cor7zArchive hidden(headersHidden.c_str());
    EXPECT_TRUE(hidden.GetAllEntries().empty());
    EXPECT_NE(0, hidden.FillListOfEntries());

    Cor7zArchive content(contentOnly.c_str());
    ASSERT_EQ(1u, content.GetBSPEntries().size());
    EXPECT_EQ(2, content.ExtractItemToFolder(content.GetBSPEntries()[0], (folder / "out").c_str(), 0));
    EXPECT_FALSE(PathExists(folder / "out\\a.bsp"));
    EXPECT_NE(std::string::npos, log.Text().find("7zr.exe l \"-p\" -y \"" + headersHidden + "\""));
    EXPECT_NE(std::string::npos, log.Text().find("7zr.exe x \"-p\" -y -o\""));
}

TEST_F(EncryptedArchive, PasswordOpensTheArchiveAndNeverReachesTheLog)
{
    InstallLogFile log(folder / "install.log");
    CreateFolder(folder / "out");
    {
        Cor7zArchive archive(headersHidden.c_str(), "Open-Sesame");
        ASSERT_EQ(1u, archive.GetBSPEntries().size());
        EXPECT_STREQ("Open-Sesame", archive.GetPassword());
        EXPECT_EQ(0, archive.ExtractItemToFolder(archive.GetBSPEntries()[0], (folder / "out").c_str(), 0));
    }
    EXPECT_EQ("secret map", ReadFileBytes(folder / "out\\a.bsp"));
    const std::string text = log.Text();
    EXPECT_EQ(std::string::npos, text.find("Sesame"));
    EXPECT_NE(std::string::npos, text.find("7zr.exe l \"-p***\" -y \"" + headersHidden + "\""));
    EXPECT_NE(std::string::npos, text.find("7zr.exe x \"-p***\" -y -o\""));
}

TEST_F(EncryptedArchive, PasswordWithDoubleQuoteIsRefusedWithoutRunning)
{
    InstallLogFile log(folder / "install.log");
    Cor7zArchive archive(headersHidden.c_str(), "Open\"Sesame");
    EXPECT_TRUE(archive.GetAllEntries().empty());
    EXPECT_EQ(-1, archive.FillListOfEntries());
    EXPECT_EQ(-1, archive.ExtractAllToFolder((folder / "out").c_str()));
    EXPECT_EQ("", log.Text()); // nothing run, not even the clean-up of a list file
}

class ArchiveExtraction : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, MakeFixtureArchive(path, "7zr", ModTree()));
        archive.reset(new Cor7zArchive(path.c_str()));
        ASSERT_EQ(kModTreeEntries.size(), archive->GetAllEntries().size());
    }

    const Cor7zArchiveEntry* Entry(const char* entryPath)
    {
        for (const Cor7zArchiveEntry* entry : archive->GetAllEntries())
            if (std::strcmp(entry->GetPath(), entryPath) == 0)
                return entry;
        ADD_FAILURE() << "no entry " << entryPath;
        return nullptr;
    }

    ScratchFolder folder{"extraction"};
    std::string path = folder / "Mod Archive.7z";
    std::string extractFolder = std::string(CorOSServices::GetTempFolder()) + "\\dir_\\Mod Archive.7z";
    std::unique_ptr<Cor7zArchive> archive;
};

TEST_F(ArchiveExtraction, ThreeExtractionsRunSevenZipOnceAndCopyToTheirPlaces)
{
    InstallLogFile log(folder / "install.log");
    const std::string keep = folder / "keep";
    const std::string flat = folder / "flat";
    EXPECT_EQ(0, archive->ExtractItemToFolder(Entry("mymod\\maps\\my map.bsp"), keep.c_str(), 1));
    EXPECT_EQ(0, archive->ExtractItemToFolder(Entry("read me.txt"), keep.c_str(), 1));
    EXPECT_EQ(0, archive->ExtractItemToFolder(Entry("mymod\\maps"), flat.c_str(), 0));
    EXPECT_EQ(0, archive->ExtractItemToFolder(Entry("mymod\\maps\\2fort.bsp"), flat.c_str(), 0));
    EXPECT_EQ(0, archive->ExtractItemToFolder(Entry("mymod"), keep.c_str(), 1));

    EXPECT_EQ("map one", ReadFileBytes(keep + "\\mymod\\maps\\My Map.bsp"));
    EXPECT_EQ("read me", ReadFileBytes(keep + "\\Read Me.txt"));
    EXPECT_EQ("map two", ReadFileBytes(flat + "\\2fort.BSP"));
    EXPECT_EQ("map one", ReadFileBytes(flat + "\\maps\\My Map.bsp"));
    EXPECT_EQ("\"GameInfo\" {}", ReadFileBytes(keep + "\\mymod\\GameInfo.txt"));

    const std::string text = log.Text();
    SCOPED_TRACE(text);
    EXPECT_EQ(1u, Occurrences(text, "7zr.exe"));
    EXPECT_NE(std::string::npos,
              text.find("Running command: cmd /c 7zr.exe x \"-p\" -y -o\"" + extractFolder + "\" \"" + path + "\"\n"));
    EXPECT_NE(std::string::npos, text.find("Running command: cmd /c copy /Y \"" + extractFolder +
                                           "\\read me.txt\" \"" + keep + "\"\n"));
    EXPECT_NE(std::string::npos, text.find("Running command: cmd /c xcopy /Q /Y /E /I \"" + extractFolder +
                                           "\\mymod\\maps\" \"" + flat + "\\maps\"\n"));

    EXPECT_TRUE(IsFolder(extractFolder));
    archive.reset();
    EXPECT_FALSE(PathExists(extractFolder));
    EXPECT_NE(std::string::npos, log.Text().find("Running command: cmd /c rmdir /Q /S \"" + extractFolder + "\"\n"));
}

TEST_F(ArchiveExtraction, EntriesThatCouldLeaveTheirFoldersAreRefusedWithoutRunning)
{
    InstallLogFile log(folder / "install.log");
    const char* refused[] = {"a\"b.bsp", "%PATH%.bsp", "maps\\%temp%\\x.bsp", "\\root.bsp", "/root.bsp",
                             "C:\\x.bsp", "c:x.bsp", "..\\up.bsp", "maps\\..\\..\\up.bsp", "maps/../x.bsp", "maps\\.."};
    for (const char* entryPath : refused) {
        const Cor7zArchiveEntry entry(entryPath, e7Z_ENTRY_FILE);
        EXPECT_EQ(-1, archive->ExtractItemToFolder(&entry, (folder / "out").c_str(), 1)) << entryPath;
    }
    EXPECT_EQ(-1, archive->ExtractItemToFolder(nullptr, (folder / "out").c_str(), 1));
    EXPECT_EQ(-1, archive->ExtractItemToFolder(Entry("mymod\\maps\\2fort.bsp"), nullptr, 1));
    EXPECT_EQ("", log.Text());

    const Cor7zArchiveEntry dots("maps\\..x\\a...bsp", e7Z_ENTRY_FILE); // dots, but no parent step
    archive->ExtractItemToFolder(&dots, (folder / "out").c_str(), 1);
    EXPECT_NE("", log.Text());
}

TEST(ArchiveMaking, MakeArchiveCreatesAnArchiveThatListsBack)
{
    ScratchFolder folder("making");
    WriteFixtureTree(folder / "user", {FixtureFile("Files", "C:\\target"), FixtureFile("maps\\a.bsp")});
    const std::string path = folder / "alice.7z";
    EXPECT_EQ(0, Cor7zArchive::MakeArchive((folder / "user").c_str(), path.c_str()));
    const Cor7zArchive archive(path.c_str());
    EXPECT_EQ((std::vector<std::string>{"D user", "D user\\maps", "F user\\files", "F user\\maps\\a.bsp"}),
              SortedPaths(archive.GetAllEntries()));
    EXPECT_EQ(-1, Cor7zArchive::Execute7ZCommand(nullptr, 1));
    EXPECT_EQ(0, Cor7zArchive::Execute7ZCommand(("t -y \"" + path + "\" > nul").c_str(), 1));
}

} // namespace
