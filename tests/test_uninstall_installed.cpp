// End to end: real archives made with 7zr are installed with InstallArchive,
// started through the Steam stand-in, cleaned up and uninstalled; afterwards
// the Steam tree holds exactly what it held before the install.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "CorOSServices.h"
#include "PakReader.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "TreeSnapshot.h"
#include "corworks.h"

namespace {

// The launchers find an installation's folder in the records of "common".
const char kUser[] = "common";

class InstalledArchiveTest : public testing::Test {
protected:
    void SetUp() override { RemoveTree(UserFolder()); }

    static std::string UserFolder() { return TakeText(CorOSServices::GetInstallDataFolder(kUser)); }

    void Install(const std::string& name, const std::vector<FixtureItem>& items)
    {
        const std::string archive = mDownloads / name;
        ASSERT_EQ(0, MakeFixtureArchive(archive, "7zr", items));
        ASSERT_EQ(0, InstallArchive(archive.c_str(), kUser, nullptr, nullptr, nullptr));
    }

    // The first line of an installation's records: the folder it filled.
    static std::string InstalledFolder(const std::string& installedName)
    {
        const std::string records = ReadFileBytes(UserFolder() + "\\" + installedName + "\\Files");
        return records.substr(0, records.find("\r\n"));
    }

    // The Steam tree, less what the Steam stand-in writes.
    TreeSnapshot SteamTree() const
    {
        TreeSnapshot tree = TakeTreeSnapshot(mSteamFolder.Path());
        tree.erase(mSteam.SteamCommandLog());
        return tree;
    }

    // What Steam received; each test starts it once.
    std::string SteamLog()
    {
        WaitUntil([&] { return ReadFileBytes(mSteam.SteamCommandLog()).find('\n') != std::string::npos; });
        return ReadFileBytes(mSteam.SteamCommandLog());
    }

    // Uninstalling waits for its deletions: all is gone when it returns.
    void Uninstall(const std::string& installedName)
    {
        const std::string folder = InstalledFolder(installedName);
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(0, UninstallArchive(installedName.c_str(), kUser));
        EXPECT_FALSE(PathExists(folder));
        EXPECT_FALSE(PathExists(UserFolder() + "\\" + installedName));
    }

    ScratchFolder mSteamFolder{"steam"};
    SteamSandbox mSteam{mSteamFolder.Path()};
    ScratchFolder mDownloads{"downloads"};
    std::string mSteamExe = "\"" + Lower(mSteam.SteamExe()) + "\"";
};

TEST_F(InstalledArchiveTest, SourceModPlaysWithItsFolderAndLeavesNothingBehind)
{
    const TreeSnapshot before = SteamTree();
    Install("hl2-sp-lighthouse.7z",
            {FixtureFile("Lighthouse\\GameInfo.txt", "\"GameInfo\"\n{\n\tgame \"Lighthouse\"\n\tFileSystem\n\t{\n"
                                                     "\t\tSteamAppId 220\n\t\tSearchPaths\n\t\t{\n"
                                                     "\t\t\tGame |gameinfo_path|.\n\t\t}\n\t}\n}\n"),
             FixtureFile("Lighthouse\\maps\\lighthouse01.bsp", "VBSP"),
             FixtureFile("Lighthouse\\maps\\graphs\\lighthouse01.ain", "AIN"),
             FixtureFile("Lighthouse\\materials\\lamp.vmt", "LightmappedGeneric")});
    const std::string mod = mSteam.SourceModsFolder() + "\\hl2-sp-lighthouse.7z";
    ASSERT_EQ(mod, InstalledFolder("hl2-sp-lighthouse.7z"));

    char* game = nullptr;
    EXPECT_EQ(3, GetArchiveTypeFromInstalledName("hl2-sp-lighthouse.7z", &game, nullptr, kUser));
    EXPECT_EQ("hl2", TakeText(game));
    EXPECT_EQ(0, RunMapOrModForGame("hl2", "lighthouse01", "hl2-sp-lighthouse.7z", 3, nullptr));
    EXPECT_EQ(mSteamExe + " -applaunch 220 -game \"" + mod + "\"\r\n", SteamLog());

    Uninstall("hl2-sp-lighthouse.7z");
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, SteamTree()));
    char** names = nullptr;
    EXPECT_EQ(0, GetListOfInstalledArchives(&names, kUser));
}

TEST_F(InstalledArchiveTest, PakGameGetsTheInstallationPackedThenCleanedUp)
{
    const TreeSnapshot before = SteamTree();
    Install("bs-pack.7z", {FixtureFile("ba_outpost.bsp", std::string("BSP\0\x1e", 5)),
                           FixtureFile("titles.txt", "OUTPOST_TITLE"), FixtureFile("sound\\ba\\siren.wav", "RIFF")});
    const std::string bundle = InstalledFolder("bs-pack.7z");
    const std::string content = bundle.substr(0, bundle.rfind('\\')) + "\\bshift";
    ASSERT_TRUE(IsFolder(content));

    EXPECT_EQ(0, RunMapOrModForGame("bs", "ba_outpost", "bs-pack.7z", 4, nullptr));
    EXPECT_EQ(mSteamExe + " -applaunch 130 +map \"ba_outpost\"\r\n", SteamLog());

    // pak0.pak holds every file of the installation, byte for byte.
    std::vector<PakMember> members;
    std::string why;
    ASSERT_TRUE(ReadPakMembers(content + "\\pak0.pak", members, why)) << why;
    const TreeSnapshot installed = TakeTreeSnapshot(bundle);
    size_t files = 0;
    for (const auto& item : installed)
        files += item.second != "folder";
    EXPECT_EQ(files, members.size());
    for (const PakMember& member : members) {
        std::string path = bundle + "\\" + member.name;
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        EXPECT_EQ(ReadFileBytes(path), member.bytes) << member.name;
    }
    bool packedTheMap = false;
    for (const PakMember& member : members)
        packedTheMap = packedTheMap || Lower(member.name) == "maps/ba_outpost.bsp";
    EXPECT_TRUE(packedTheMap);
    EXPECT_EQ("OUTPOST_TITLE", ReadFileBytes(content + "\\titles.txt"));

    CleanupForArchive("bs-pack.7z", 0);
    EXPECT_FALSE(PathExists(content + "\\pak0.pak"));
    EXPECT_FALSE(PathExists(content + "\\titles.txt"));
    Uninstall("bs-pack.7z");
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, SteamTree()));
}

// A mod with many maps and a few hundred files, installed and uninstalled
// again and again: every uninstall that says 0 has removed the folder and the
// records, so nothing is ever left that can no longer be uninstalled.
TEST_F(InstalledArchiveTest, EveryUninstallFinishesWhatItStarts)
{
    std::vector<FixtureItem> items = {FixtureFile("gameinfo.txt", "\"GameInfo\"\n{\n\tgame \"Pack\"\n}\n")};
    for (int map = 0; map < 16; ++map)
        items.push_back(FixtureFile("maps\\pack_" + std::to_string(map) + ".bsp", "VBSP"));
    for (int set = 0; set < 12; ++set)
        for (int texture = 0; texture < 25; ++texture)
            items.push_back(FixtureFile("materials\\set" + std::to_string(set) + "\\t" + std::to_string(texture) + ".vtf"));
    const std::string archive = mDownloads / "hl2-bigpack.7z";
    ASSERT_EQ(0, MakeFixtureArchive(archive, "7zr", items));
    const std::string mod = mSteam.SourceModsFolder() + "\\hl2-bigpack.7z";

    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(0, InstallArchive(archive.c_str(), kUser, nullptr, nullptr, nullptr));
        ASSERT_TRUE(PathExists(mod + "\\materials\\set11\\t24.vtf"));
        ASSERT_EQ(0, UninstallArchive("hl2-bigpack.7z", kUser));
        ASSERT_FALSE(PathExists(mod));
        ASSERT_FALSE(PathExists(UserFolder() + "\\hl2-bigpack.7z"));
    }
}

// A file held open stops the removal: the records stay, the installation is
// still listed, and once the file is free a second uninstall removes all.
TEST_F(InstalledArchiveTest, AFileInUseKeepsTheInstallationListed)
{
    Install("hl2-inuse.7z", {FixtureFile("gameinfo.txt"), FixtureFile("maps\\busy.bsp", "VBSP"),
                             FixtureFile("materials\\wall.vtf", "VTF")});
    const std::string mod = InstalledFolder("hl2-inuse.7z");
    const std::string busy = mod + "\\maps\\busy.bsp";
    HANDLE held = CreateFileA(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    EXPECT_EQ(COR_UNINSTALL_INCOMPLETE, UninstallArchive("hl2-inuse.7z", kUser));
    CloseHandle(held);
    EXPECT_TRUE(PathExists(busy));
    char** names = nullptr;
    ASSERT_EQ(2, GetListOfInstalledArchives(&names, kUser));
    EXPECT_STREQ("hl2-inuse.7z", names[0]);
    for (int i = 0; i < 3; ++i)
        FreeCorInstalledFile(reinterpret_cast<void**>(&names[i]));
    FreeCorInstalledFile(reinterpret_cast<void**>(&names));
    char* game = nullptr;
    EXPECT_EQ(3, GetArchiveTypeFromInstalledName("hl2-inuse.7z", &game, nullptr, kUser));
    EXPECT_EQ("hl2", TakeText(game));

    Uninstall("hl2-inuse.7z");
}

// The game holds a placed file open (without FILE_SHARE_DELETE) while the
// mod's folder also holds what the game wrote: the owner file outlives the
// rest, so every retry still knows the folder as the installation's, and
// the one after the game let go removes it whole.
TEST_F(InstalledArchiveTest, OwnershipOutlivesARemovalCutShort)
{
    const TreeSnapshot before = SteamTree();
    Install("hl2-locked.7z", {FixtureFile("gameinfo.txt"), FixtureFile("maps\\busy.bsp", "VBSP"),
                              FixtureFile("materials\\wall.vtf", "VTF"), FixtureFile("zz\\last.txt")});
    const std::string mod = InstalledFolder("hl2-locked.7z");
    WriteTextFile(mod + "\\cfg\\config.cfg", "written by the game");
    WriteTextFile(mod + "\\save\\quick.sav", "written by the game");
    HANDLE held = CreateFileA((mod + "\\maps\\busy.bsp").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        EXPECT_EQ(COR_UNINSTALL_INCOMPLETE, UninstallArchive("hl2-locked.7z", kUser));
        char* subject = nullptr;
        EXPECT_EQ(COR_INCOMPLETE, CorLastStatus(&subject));
        EXPECT_EQ(mod + "\\maps\\busy.bsp", TakeText(subject));
        EXPECT_TRUE(PathExists(mod + "\\corworks-installation.txt"));
        EXPECT_TRUE(PathExists(UserFolder() + "\\hl2-locked.7z\\Files"));
    }
    CloseHandle(held);
    Uninstall("hl2-locked.7z");
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, SteamTree()));
}

// Installed names are file names: hl1-casepack.7z of one user and
// hl1-CASEPACK.7z of another share one folder, and the owner file of one
// proves it for both. The last uninstall removes it whole. Each user has a
// copy of the one archive (the two names are one file in one folder, and 7z
// archives of the same files made twice may differ in size).
TEST_F(InstalledArchiveTest, OwnerNamesCompareWithoutLetterCase)
{
    const char* const users[] = {"gordon", "alyx"};
    const char* const names[] = {"hl1-casepack.7z", "hl1-CASEPACK.7z"};
    const std::string made = mDownloads / "made.7z";
    ASSERT_EQ(0, MakeFixtureArchive(made, "7zr", {FixtureFile("maps\\cp_a.bsp", "BSP"),
                                                  FixtureFile("sound\\cp.wav", "RIFF")}));
    const TreeSnapshot before = SteamTree();
    for (int i = 0; i < 2; ++i) {
        RemoveTree(TakeText(CorOSServices::GetInstallDataFolder(users[i])));
        CreateFolder(mDownloads / users[i]);
        const std::string archive = mDownloads / users[i] + "\\" + names[i];
        ASSERT_TRUE(CopyFileA(made.c_str(), archive.c_str(), TRUE));
        ASSERT_EQ(0, InstallArchive(archive.c_str(), users[i], nullptr, nullptr, nullptr));
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(users[i]);
        EXPECT_EQ(0, UninstallArchive(names[i], users[i]));
        EXPECT_FALSE(PathExists(TakeText(CorOSServices::GetInstallDataFolder(users[i])) + "\\" + names[i]));
    }
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, SteamTree()));
}

// What shows that a folder and its files are no longer as the installation
// left them keeps them: an owner file naming another installation (as an
// archive shipping its own would leave it) keeps the folder with what the
// user added; a placed file rewritten to another size but given its old
// time back is the user's.
TEST_F(InstalledArchiveTest, WhatIsNoLongerAsPlacedStays)
{
    Install("hl2-proof.7z", {FixtureFile("gameinfo.txt"), FixtureFile("maps\\a.bsp", "VBSP"),
                             FixtureFile("cfg\\autoexec.cfg", "bind x y")});
    const std::string mod = InstalledFolder("hl2-proof.7z");
    const std::string owner = mod + "\\corworks-installation.txt";
    WriteTextFile(owner, "common/hl2-other.7z/1/2\n");
    WriteTextFile(mod + "\\notes.txt", "the user's own");

    // Other bytes of another size under the old time.
    const std::string config = mod + "\\cfg\\autoexec.cfg";
    HANDLE file = CreateFileA(config.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    FILETIME placed = {};
    GetFileTime(file, nullptr, nullptr, &placed);
    CloseHandle(file);
    WriteTextFile(config, "bind x y; bind a b");
    file = CreateFileA(config.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    SetFileTime(file, nullptr, nullptr, &placed);
    CloseHandle(file);

    EXPECT_EQ(0, UninstallArchive("hl2-proof.7z", kUser));
    EXPECT_EQ("the user's own", ReadFileBytes(mod + "\\notes.txt"));
    EXPECT_EQ("bind x y; bind a b", ReadFileBytes(config));
    EXPECT_EQ("common/hl2-other.7z/1/2\n", ReadFileBytes(owner));
    EXPECT_FALSE(PathExists(mod + "\\maps"));
    EXPECT_FALSE(PathExists(UserFolder() + "\\hl2-proof.7z"));
}

// A path with a short 8.3 name (what storeprefs hands out for a library
// the code page cannot hold) names something uninstalling cannot compare:
// the install is refused before anything is written, with the reason.
TEST_F(InstalledArchiveTest, ATargetUninstallWouldKeepIsRefused)
{
    const std::string shortMods = mSteamFolder / "STEAMA~1\\sourcemods";
    CreateFolder(shortMods);
    RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SourceModInstallPath", REG_SZ, shortMods.c_str(),
                    static_cast<DWORD>(shortMods.size() + 1));
    const TreeSnapshot before = SteamTree();
    const std::string archive = mDownloads / "hl2-short.7z";
    ASSERT_EQ(0, MakeFixtureArchive(archive, "7zr", {FixtureFile("gameinfo.txt"), FixtureFile("maps\\s.bsp", "VBSP")}));

    EXPECT_EQ(-1, InstallArchive(archive.c_str(), kUser, nullptr, nullptr, nullptr));
    char* subject = nullptr;
    EXPECT_EQ(COR_TARGET_NOT_REMOVABLE, CorLastStatus(&subject));
    const std::string named = TakeText(subject);
    EXPECT_NE(std::string::npos, named.find(shortMods + "\\hl2-short.7z")) << named;
    EXPECT_NE(std::string::npos, named.find("8.3")) << named;
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, SteamTree()));
    EXPECT_FALSE(PathExists(UserFolder() + "\\hl2-short.7z"));
    mSteam.RegisterSteam();
}

// Two Steam users installed the same archive: both records name one folder.
// One user's uninstall takes only that user's records; the files go with the
// last user's.
TEST_F(InstalledArchiveTest, OneUsersUninstallLeavesAnothersInstallation)
{
    const char* const users[] = {"gordon", "alyx"};
    for (const char* user : users)
        RemoveTree(TakeText(CorOSServices::GetInstallDataFolder(user)));
    const std::string archive = mDownloads / "hl2-shared.7z";
    ASSERT_EQ(0, MakeFixtureArchive(archive, "7zr", {FixtureFile("gameinfo.txt"), FixtureFile("maps\\both.bsp", "VBSP")}));
    for (const char* user : users)
        ASSERT_EQ(0, InstallArchive(archive.c_str(), user, nullptr, nullptr, nullptr));
    const std::string mod = mSteam.SourceModsFolder() + "\\hl2-shared.7z";

    EXPECT_EQ(0, UninstallArchive("hl2-shared.7z", "gordon"));
    EXPECT_FALSE(PathExists(TakeText(CorOSServices::GetInstallDataFolder("gordon")) + "\\hl2-shared.7z"));
    EXPECT_TRUE(PathExists(mod + "\\maps\\both.bsp"));
    EXPECT_TRUE(PathExists(mod + "\\gameinfo.txt"));

    EXPECT_EQ(0, UninstallArchive("hl2-shared.7z", "alyx"));
    EXPECT_FALSE(PathExists(mod));
}

// Records edited by hand or by another program name what the installation
// never placed: uninstall goes by the installation's manifest, removes what
// it placed and leaves the named folders and files as they were.
struct EditedRecordsCase {
    const char* name;
    const char* archive;
    std::vector<FixtureItem> items;
    // The victim below the Steam folder, and the record text that names it
    // (given the installed folder and the victim's full path).
    std::string victim;
    std::string (*records)(const std::string& installed, const std::string& victim);
    std::string removed; // below the installed folder: what uninstall removes ("" the folder itself)
};

std::string RecordOf(const std::string& path)
{
    return path + "\r\n                 \r\n0\r\n\r\n\r\n";
}

class EditedRecords : public InstalledArchiveTest, public testing::WithParamInterface<EditedRecordsCase> {};

TEST_P(EditedRecords, NeverRemoveWhatTheInstallationDidNotPlace)
{
    const EditedRecordsCase& c = GetParam();
    Install(c.archive, c.items);
    const std::string installed = InstalledFolder(c.archive);
    const std::string halfLife = installed.substr(0, installed.rfind('\\'));
    const std::string victim = (c.victim.compare(0, 10, "sourcemods") == 0 ? mSteam.SourceModsFolder() : halfLife) +
                               c.victim.substr(c.victim.find('\\'));
    WriteTextFile(victim, "the user's own");
    const std::string records = c.records(installed, victim);
    WriteTextFile(UserFolder() + "\\" + c.archive + "\\Files", records);

    EXPECT_EQ(0, UninstallArchive(c.archive, kUser));
    EXPECT_EQ("the user's own", ReadFileBytes(victim));
    EXPECT_FALSE(PathExists(c.removed.empty() ? installed : installed + "\\" + c.removed));
    EXPECT_FALSE(PathExists(UserFolder() + "\\" + c.archive));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditedRecords,
    testing::Values(
        EditedRecordsCase{"bundle_naming_another_games_folder", "hl1-edited.7z",
                          {FixtureFile("maps\\a.bsp", "VBSP"), FixtureFile("sound\\a.wav", "RIFF")},
                          "root\\cstrike\\maps\\de_dust.bsp",
                          [](const std::string&, const std::string& victim) {
                              return RecordOf(victim.substr(0, victim.rfind("\\maps")));
                          },
                          ""},
        EditedRecordsCase{"mod_naming_a_hand_made_mod", "hl2-edited.7z",
                          {FixtureFile("gameinfo.txt", "\"GameInfo\" { }"), FixtureFile("maps\\a.bsp", "VBSP")},
                          "sourcemods\\HandMadeMod\\gameinfo.txt",
                          [](const std::string&, const std::string& victim) {
                              return RecordOf(victim.substr(0, victim.rfind('\\')));
                          },
                          ""},
        EditedRecordsCase{"map_without_target_naming_the_games_map", "hl1-onemap.7z",
                          {FixtureFile("Corvan\\hl.map"), FixtureFile("maps\\mine.bsp", "VBSP")},
                          "root\\valve\\maps\\c1a0.bsp",
                          [](const std::string& installed, const std::string& victim) {
                              return RecordOf("") + RecordOf(installed + "\\Maps\\mine.bsp") + RecordOf(victim);
                          },
                          "Maps\\mine.bsp"}),
    [](const testing::TestParamInfo<EditedRecordsCase>& param) { return std::string(param.param.name); });

} // namespace
