// Telling installations apart by their markers, removing them, and packing a
// user's records. Uninstalling waits for its deletions: what it removes is
// gone when it returns. The tests read the commands from the install log.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "CorOSServices.h"
#include "SteamSandbox.h"
#include "TargetIndex.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "TreeSnapshot.h"
#include "corworks.h"

namespace {

// Only puts the path together and creates nothing, so it also serves to check that an
// installation's folder is gone.
std::string ArchiveFolder(const std::string& installedName, const char* user = "gordon")
{
    return TakeText(CorOSServices::GetInstallDataFolder(user)) + "\\" + installedName;
}

// What an installation leaves in the install-data tree: its marker and records.
void WriteInstallation(const std::string& installedName, const std::string& marker,
                       const std::vector<std::string>& paths, const char* user = "gordon")
{
    // The marker is an empty file whose name alone carries the information. The records are joined
    // in the order given, and for a mod or bundle the first one must be its target folder. An
    // empty list of paths still writes an empty Files.
    const std::string folder = ArchiveFolder(installedName, user);
    WriteTextFile(folder + "\\Corvan\\" + marker, "");
    std::string records;
    for (const std::string& path : paths)
        records += RecordBytes(path);
    WriteTextFile(folder + "\\Files", records);
}

// The install log that action wrote.
std::string LogOf(const std::function<void()>& action)
{
    const std::string logPath = TestRunFolder() + "\\commands.log";
    FILE* log = std::fopen(logPath.c_str(), "w");
    SetCorInstallLogFilePtr(log);
    action();
    SetCorInstallLogFilePtr(nullptr);
    std::fclose(log);
    return ReadFileBytes(logPath);
}

// The commands that action ran, as the install log shows them.
std::vector<std::string> CommandsOf(const std::function<void()>& action)
{
    const std::string prefix = "Running command: ";
    std::vector<std::string> commands;
    const std::string text = LogOf(action);
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        if (text.compare(start, prefix.size(), prefix) == 0)
            commands.push_back(text.substr(start + prefix.size(), end - start - prefix.size()));
        start = end + 2;
    }
    return commands;
}

// The lines of the install log that action wrote.
std::vector<std::string> LogLinesOf(const std::function<void()>& action)
{
    std::vector<std::string> lines;
    const std::string text = LogOf(action);
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// Runs action with folder as the process's current folder.
void RunInFolder(const std::string& folder, const std::function<void()>& action)
{
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(folder.c_str());
    action();
    SetCurrentDirectoryA(previous);
}

class UninstallTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears the records of every user the tests write for, so that an installation left by
        // one test is not found by the next.
        for (const char* user : {"gordon", "alyx", "common"})
            RemoveTree(TakeText(CorOSServices::GetInstallDataFolder(user)));
    }

    // True for an empty list. One path that still exists is enough for false.
    static bool AllGone(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths)
            if (PathExists(path))
                return false;
        return true;
    }

    // The order of these members matters: each one is initialized from those above it.
    ScratchFolder mSteamFolder{"steam"};
    SteamSandbox mSteam{mSteamFolder.Path()};
    std::string mSourceMods = mSteam.SourceModsFolder();
    std::string mHalfLife2 = SteamSandbox::GameFolder(mSteam.Root(), "Half-Life 2");
    std::string mMaps = mHalfLife2 + "\\hl2\\maps";
};

TEST_F(UninstallTest, RemovesAModWithItsRecords)
{
    const std::string mod = mSourceMods + "\\hl2-mymod.7z";
    WriteFixtureTree(mod, {FixtureFile("gameinfo.txt"), FixtureFile("maps\\a.bsp"), FixtureFile("maps\\b.bsp")});
    WriteFixtureTree(mSourceMods + "\\othermod", {FixtureFile("gameinfo.txt")});
    WriteInstallation("hl2-mymod.7z", "hl2.mod", {mod, mod + "\\maps\\a.bsp", mod + "\\maps\\b.bsp"});

    int result = -9;
    const std::vector<std::string> lines = LogLinesOf([&] { result = UninstallArchive("hl2-mymod.7z", "gordon"); });
    EXPECT_EQ(0, result);
    // The maps inside the mod's folder go with it, not on their own; no
    // command is started.
    EXPECT_EQ(std::vector<std::string>{"Removed folder \"" + mod + "\" with 3 files"}, lines);
    EXPECT_TRUE(AllGone({mod, ArchiveFolder("hl2-mymod.7z")}));
    EXPECT_TRUE(PathExists(mSourceMods + "\\othermod\\gameinfo.txt"));
    EXPECT_EQ(0, GetArchiveTypeFromInstalledName("hl2-mymod.7z", nullptr, nullptr, "gordon"));
}

TEST_F(UninstallTest, RemovesABundleBesideItsGame)
{
    const std::string halfLife = SteamSandbox::GameFolder(mSteam.ThirdLibrary(), "Half-Life");
    const std::string bundle = halfLife + "\\of-b.zip";
    WriteFixtureTree(bundle, {FixtureFile("liblist.gam"), FixtureFile("maps\\of_a.bsp")});
    // The game's own folder holds a map of the same name. It must survive, so removal has to go by
    // the recorded folder and not by map names.
    WriteFixtureTree(halfLife + "\\gearbox", {FixtureFile("maps\\of_a.bsp")});
    WriteInstallation("of-b.zip", "of.bundle", {bundle, bundle + "\\maps\\of_a.bsp"});

    EXPECT_EQ(0, UninstallArchive("of-b.zip", "gordon"));
    EXPECT_TRUE(AllGone({bundle, ArchiveFolder("of-b.zip")}));
    EXPECT_TRUE(PathExists(halfLife + "\\gearbox\\maps\\of_a.bsp"));
}

TEST_F(UninstallTest, RemovesMapsWithTheirCompanionsOnly)
{
    const std::string pack = mHalfLife2 + "\\hl2-pack.zip";
    const std::string packMaps = pack + "\\maps";
    const std::vector<std::string> removed = {
        packMaps + "\\dm_a.bsp", packMaps + "\\graphs\\dm_a.ain", packMaps + "\\soundcache\\dm_a.cache",
        packMaps + "\\soundcache\\dm_a.manifest", packMaps + "\\dm_b.bsp"};
    const std::vector<std::string> kept = {
        packMaps + "\\dm_c.bsp", packMaps + "\\graphs\\dm_c.ain", packMaps + "\\sub\\dm_a.bsp",
        packMaps + "\\graphs\\sub\\dm_a.ain", mMaps + "\\dm_a.bsp", mMaps + "\\graphs\\dm_a.ain",
        mSourceMods + "\\other\\maps\\dm_a.bsp", mHalfLife2 + "\\ep2\\maps\\soundcache\\dm_a.cache"};
    for (const std::string& path : removed)
        WriteTextFile(path, "x");
    for (const std::string& path : kept)
        WriteTextFile(path, "keep");
    // The folder is never removed (a map pack of an older version may share
    // it), nor is the game's own map that the records name too.
    WriteInstallation("hl2-pack.zip", "hl2.map_pack",
                      {pack, packMaps + "\\dm_a.bsp", packMaps + "\\dm_b.bsp", packMaps, mMaps + "\\dm_a.bsp"});

    int result = -9;
    const std::vector<std::string> lines = LogLinesOf([&] { result = UninstallArchive("hl2-pack.zip", "gordon"); });
    EXPECT_EQ(0, result);
    // One line for each folder's files; dm_b has no companions.
    EXPECT_EQ((std::vector<std::string>{"Removed 2 files in \"" + packMaps + "\"",
                                        "Removed \"" + packMaps + "\\graphs\\dm_a.ain\"",
                                        "Removed 2 files in \"" + packMaps + "\\soundcache\"",
                                        "kept: not placed by this installation (no map inside its folder): \"" +
                                            packMaps + "\"",
                                        "kept: not placed by this installation (no map inside its folder): \"" + mMaps +
                                            "\\dm_a.bsp\""}),
              lines);
    EXPECT_TRUE(AllGone(removed) && AllGone({ArchiveFolder("hl2-pack.zip")}));
    for (const std::string& path : kept)
        EXPECT_EQ("keep", ReadFileBytes(path)) << path;
}

TEST_F(UninstallTest, UnknownInstallationsDeleteNothing)
{
    EXPECT_EQ(-1, UninstallArchive(nullptr, "gordon"));

    WriteTextFile(ArchiveFolder("nomarker.7z") + "\\Files", RecordBytes(mSourceMods + "\\nomarker.7z"));
    WriteInstallation("oddmarker.7z", "hl2.txt", {mSourceMods + "\\oddmarker.7z"});
    CreateFolder(mSourceMods + "\\nomarker.7z");
    CreateFolder(mSourceMods + "\\oddmarker.7z");
    for (const char* name : {"absent.7z", "nomarker.7z", "oddmarker.7z"}) {
        SCOPED_TRACE(name);
        int result = 0;
        const std::vector<std::string> commands = CommandsOf([&] { result = UninstallArchive(name, "gordon"); });
        EXPECT_EQ(-2, result);
        EXPECT_EQ(std::vector<std::string>{}, commands);
    }
    EXPECT_TRUE(IsFolder(mSourceMods + "\\nomarker.7z"));
    EXPECT_TRUE(IsFolder(ArchiveFolder("oddmarker.7z")));
}

// Records edited by hand or left by other layouts: the first line must name
// a folder the installation owns, or nothing goes, not even the records.
TEST_F(UninstallTest, RemovesNothingTheInstallationDoesNotOwn)
{
    const std::string outside = mSteamFolder / "outside";
    const std::string halfLife = SteamSandbox::GameFolder(mSteam.ThirdLibrary(), "Half-Life");
    const std::string otherMod = mSourceMods + "\\othermod.7z";
    WriteFixtureTree(outside, {FixtureFile("keep.txt")});
    WriteFixtureTree(otherMod, {FixtureFile("gameinfo.txt"), FixtureFile("maps\\o.bsp")});
    WriteFixtureTree(mHalfLife2 + "\\hl2", {FixtureFile("hl2_misc_dir.vpk")});
    WriteFixtureTree(mHalfLife2 + "\\bin", {FixtureFile("engine.dll")});
    WriteFixtureTree(halfLife + "\\valve", {FixtureFile("liblist.gam")});
    WriteInstallation("othermod.7z", "hl2.mod", {otherMod, otherMod + "\\maps\\o.bsp"}, "alyx");
    const TreeSnapshot before = TakeTreeSnapshot(mSteamFolder.Path());

    struct Case {
        std::string targetLine;
        const char* marker;
    };
    const std::vector<Case> cases = {
        {"3", "hl2.mod"}, {".", "hl2.mod"}, {"maps", "hl2.mod"}, {"\\maps", "hl2.mod"}, {outside, "hl2.mod"},
        {mSourceMods, "hl2.mod"}, {mSourceMods + "\\", "hl2.mod"}, {mHalfLife2, "hl2.mod"}, {mSteam.Root(), "hl2.mod"},
        {mHalfLife2 + "\\hl2", "hl2.mod"}, {mHalfLife2 + "/HL2/", "hl2.bundle"}, {halfLife + "\\valve", "hl.bundle"},
        {halfLife + "\\gearbox", "of.bundle"}, {otherMod, "hl2.mod"}, {"C:/" + otherMod.substr(3), "hl2.mod"},
        {otherMod + "\\maps", "hl2.mod"}, {otherMod + "\\gameinfo.txt", "hl2.mod"},
        {mSourceMods + "\\OTHERM~1.7Z", "hl2.mod"}, {mSourceMods + "\\..\\..", "hl2.mod"},
        {mSourceMods + "\\othermod.7z\\..\\..", "hl2.mod"}, {mSourceMods + "\\. ", "hl2.mod"},
        {mSourceMods + "\\*", "hl2.mod"}, {mSourceMods + "\\othermod.7z:stream", "hl2.mod"},
        {"\\\\?\\" + otherMod, "hl2.mod"}, {"C:\\", "hl2.mod"}, {"C:", "hl2.mod"},
        {mHalfLife2 + "\\bin\\..\\hl2", "hl2.mod"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetLine + " for " + c.marker);
        WriteInstallation("mod.7z", c.marker, {c.targetLine, otherMod + "\\maps\\o.bsp", outside + "\\keep.txt"});
        int result = -9;
        const std::vector<std::string> commands = CommandsOf([&] { result = UninstallArchive("mod.7z", "gordon"); });
        // Nothing shows that the records describe what is on disk: they stay.
        EXPECT_EQ(COR_UNINSTALL_INCOMPLETE, result);
        EXPECT_EQ(std::vector<std::string>(), commands);
        EXPECT_TRUE(IsFolder(ArchiveFolder("mod.7z")));
    }
    EXPECT_EQ(before, TakeTreeSnapshot(mSteamFolder.Path()));
}

// Records without a manifest (made by an older version, written by hand, or
// put back from a backup made by hand) are trusted only where every version
// of the library installs: a folder named after the installation, directly
// in the sourcemods folder or beside the game's content folder, that is no
// content folder of any app Steam lists, and maps inside it. Whatever else
// they name stays, is named in the log, and so do the records, however often
// it is tried.
TEST_F(UninstallTest, WithoutAManifestOnlyWhatTheLibraryPlacesGoes)
{
    const std::string halfLife = SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life");
    // Counter-Strike shares Half-Life's folder; the library knows no such game.
    SteamSandbox::InstallGame(mSteam.SecondLibrary(), 10, "Half-Life", "cstrike");
    WriteFixtureTree(halfLife + "\\cstrike", {FixtureFile("liblist.gam"), FixtureFile("maps\\de_dust2.bsp")});
    WriteFixtureTree(halfLife + "\\valve", {FixtureFile("liblist.gam"), FixtureFile("maps\\c1a0.bsp")});
    WriteFixtureTree(mHalfLife2 + "\\platform", {FixtureFile("platform_misc_dir.vpk")});
    WriteFixtureTree(mMaps, {FixtureFile("d1_trainstation_01.bsp"), FixtureFile("graphs\\d1_trainstation_01.ain")});
    WriteFixtureTree(mSourceMods + "\\MyOwnMod", {FixtureFile("gameinfo.txt"), FixtureFile("maps\\mine.bsp")});
    const std::string pack = halfLife + "\\hl1-pack.zip";
    WriteFixtureTree(pack, {FixtureFile("maps\\mine.bsp")});
    const std::string portal = SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Portal");

    struct Case {
        const char* installed;
        const char* marker;
        std::vector<std::string> records;
        int status;
        std::vector<std::string> removed;
        std::string sourceMods = ""; // the sourcemods folder Steam names, when another
    };
    const std::vector<Case> cases = {
        {"cstrike", "hl.HL1_MOD", {halfLife + "\\cstrike", halfLife + "\\cstrike\\maps\\de_dust2.bsp"},
         COR_UNINSTALL_INCOMPLETE, {}},
        {"platform", "hl2.bundle", {mHalfLife2 + "\\platform"}, COR_UNINSTALL_INCOMPLETE, {}},
        {"hl2-mod.7z", "hl2.mod", {mSourceMods + "\\MyOwnMod"}, COR_UNINSTALL_INCOMPLETE, {}},
        {"hl1-maps.zip", "hl.map_pack", {"", halfLife + "\\valve\\maps\\c1a0.bsp"}, COR_UNINSTALL_INCOMPLETE, {}},
        {"hl2-map.zip", "hl2.map", {"", mMaps + "\\d1_trainstation_01.bsp"}, COR_UNINSTALL_INCOMPLETE, {}},
        // An app's own folder, where a user pointed the sourcemods folder at a library.
        {"Portal", "portal.mod", {portal}, COR_UNINSTALL_INCOMPLETE, {}, mSteam.SecondLibrary() + "\\steamapps\\common"},
        // Its own folder proves itself: its map goes, the game's map stays.
        {"hl1-pack.zip", "hl.map_pack", {pack, pack + "\\maps\\mine.bsp", halfLife + "\\valve\\maps\\c1a0.bsp"}, 0,
         {pack + "\\maps\\mine.bsp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed);
        if (!c.sourceMods.empty())
            RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SourceModInstallPath", REG_SZ,
                            c.sourceMods.c_str(), static_cast<DWORD>(c.sourceMods.size() + 1));
        WriteInstallation(c.installed, c.marker, c.records);
        const TreeSnapshot before = TakeTreeSnapshot(mSteamFolder.Path());
        for (int attempt = 0; attempt < (c.status == 0 ? 1 : 2); ++attempt) {
            int result = -9;
            const std::string log = LogOf([&] { result = UninstallArchive(c.installed, "gordon"); });
            EXPECT_EQ(c.status, result);
            const std::string named = c.records.front().empty() ? c.records.back() : c.records.front();
            EXPECT_NE(std::string::npos, log.find("kept: not placed by this installation")) << log;
            EXPECT_NE(std::string::npos, log.find(named)) << log;
        }
        std::vector<std::string> expected;
        for (const std::string& path : c.removed)
            expected.push_back("- " + path);
        EXPECT_EQ(expected, TreeChanges(before, TakeTreeSnapshot(mSteamFolder.Path())));
        EXPECT_EQ(c.status != 0, IsFolder(ArchiveFolder(c.installed)));
        mSteam.RegisterSteam();
    }
}

// Records put back from a backup are records like any: without a manifest
// they remove their own folder, never a mod the user made.
TEST_F(UninstallTest, RestoredRecordsProveNoMoreThanOthers)
{
    const std::string own = mSourceMods + "\\hl2-own.7z";
    WriteFixtureTree(own, {FixtureFile("gameinfo.txt")});
    WriteFixtureTree(mSourceMods + "\\MyOwnMod", {FixtureFile("gameinfo.txt", "the user's own")});
    WriteInstallation("hl2-own.7z", "hl2.mod", {own});
    WriteInstallation("hl2-restored.7z", "hl2.mod", {mSourceMods + "\\MyOwnMod"});
    ScratchFolder backup("backup");
    ASSERT_EQ(COR_OK, CorBackup("gordon", backup.Path().c_str()));
    RemoveTree(TakeText(CorOSServices::GetInstallDataFolder("gordon")));
    ASSERT_EQ(COR_OK, CorRestore("gordon", (backup / "gordon.7z").c_str(), 0));

    EXPECT_EQ(COR_UNINSTALL_INCOMPLETE, UninstallArchive("hl2-restored.7z", "gordon"));
    EXPECT_EQ("the user's own", ReadFileBytes(mSourceMods + "\\MyOwnMod\\gameinfo.txt"));
    EXPECT_TRUE(IsFolder(ArchiveFolder("hl2-restored.7z")));
    EXPECT_EQ(0, UninstallArchive("hl2-own.7z", "gordon"));
    EXPECT_TRUE(AllGone({own, ArchiveFolder("hl2-own.7z")}));
}

// A manifest that does not parse proves nothing: nothing is removed, and
// the records stay for a manifest put back from a backup.
TEST_F(UninstallTest, AManifestThatDoesNotParseRemovesNothing)
{
    const std::string mod = mSourceMods + "\\hl2-broken.7z";
    WriteFixtureTree(mod, {FixtureFile("gameinfo.txt"), FixtureFile("maps\\a.bsp")});
    const std::string header = "corworks install manifest 2\n";
    const std::string id = "id gordon/hl2-broken.7z/1/2\n";
    for (const std::string& manifest :
         {std::string(), header + id + "state finished\n", header + id + "state finished\ntarget " + mod + "\nfile x",
          "corworks install manifest 9\n" + id + "state finished\ntarget " + mod + "\n"}) {
        SCOPED_TRACE(manifest);
        WriteInstallation("hl2-broken.7z", "hl2.mod", {mod, mod + "\\maps\\a.bsp"});
        WriteTextFile(ArchiveFolder("hl2-broken.7z") + "\\Manifest.txt", manifest);
        const TreeSnapshot before = TakeTreeSnapshot(mSteamFolder.Path());
        const TreeSnapshot records = TakeTreeSnapshot(ArchiveFolder("hl2-broken.7z"));

        EXPECT_EQ(COR_UNINSTALL_MANIFEST_UNREADABLE, UninstallArchive("hl2-broken.7z", "gordon"));
        char* subject = nullptr;
        EXPECT_EQ(COR_MANIFEST_UNREADABLE, CorLastStatus(&subject));
        EXPECT_NE(std::string::npos, TakeText(subject).find(ArchiveFolder("hl2-broken.7z") + "\\Manifest.txt"));
        CorInstallationOptions options = {};
        options.size = sizeof options;
        options.installed = "hl2-broken.7z";
        options.user = "gordon";
        EXPECT_EQ(COR_MANIFEST_UNREADABLE, CorUninstall(&options));

        EXPECT_EQ(before, TakeTreeSnapshot(mSteamFolder.Path()));
        EXPECT_EQ(records, TakeTreeSnapshot(ArchiveFolder("hl2-broken.7z")));
    }
}

// Under Wine, rmdir of a tree deeper than 260 characters empties its current
// folder: the removal must never run in the caller's.
TEST_F(UninstallTest, RemovalNeverRunsInTheCallersFolder)
{
    const std::string mod = mSourceMods + "\\deep.7z";
    std::string deep = mod;
    // Adds 26 characters at a time until the path has at least 300, beyond the 260 that ordinary
    // calls take.
    while (deep.size() < 300)
        deep += "\\a-rather-long-folder-name";
    const std::wstring longDeep = L"\\\\?\\" + std::wstring(deep.begin(), deep.end());
    CreateFolder(longDeep);
    // Without the deep tree the test would pass and prove nothing, so it stops here.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(longDeep.c_str()));
    WriteInstallation("deep.7z", "hl2.mod", {mod});
    ScratchFolder callers("callers-folder");
    // The file that an emptied current folder would lose.
    WriteTextFile(callers / "work.txt", "the caller's work");

    int result = -9;
    RunInFolder(callers.Path(), [&] {
        result = UninstallArchive("deep.7z", "gordon");
        // A removal left running would still be at work in this folder.
        if (result == 0)
            WaitUntil([&] { return !PathExists(ArchiveFolder("deep.7z")); });
    });
    EXPECT_EQ("the caller's work", ReadFileBytes(callers / "work.txt"));
    // Either the tree went, or the installation stays listed to try again.
    if (result == 0)
        EXPECT_TRUE(AllGone({mod, ArchiveFolder("deep.7z")}));
    else
        EXPECT_EQ(COR_UNINSTALL_INCOMPLETE, result);
    // The records are gone exactly when the call reports success. Removing them after a failure
    // would leave a mod that can no longer be uninstalled by name.
    EXPECT_EQ(result == 0, !IsFolder(ArchiveFolder("deep.7z")));
}

TEST_F(UninstallTest, NamesMustBePlainFolderNames)
{
    const std::string mod = mSourceMods + "\\victim.7z";
    CreateFolder(mod);
    // Installed for alyx, while the first case below asks as gordon.
    WriteInstallation("victim.7z", "hl2.mod", {mod}, "alyx");
    struct Case {
        const char* installedName;
        const char* user;
    };
    // Joined unchecked, these would lead to a real installation or above it: from gordon's folder,
    // ..\alyx\victim.7z is alyx's mod, and the user alyx\. is alyx again. An empty name would
    // stand for the user's whole folder.
    for (const Case& c : {Case{"..\\alyx\\victim.7z", "gordon"}, Case{"victim.7z", "..\\alyx"}, Case{"..", "alyx"},
                          Case{"victim.7z", nullptr}, Case{"", "alyx"}, Case{"victim.7z", "alyx\\."}}) {
        SCOPED_TRACE(std::string(c.installedName) + " for " + (c.user ? c.user : "<null>"));
        int result = 0;
        const std::vector<std::string> commands = CommandsOf([&] { result = UninstallArchive(c.installedName, c.user); });
        EXPECT_EQ(-2, result);
        // Not even the marker lookup runs, unlike for a plain name that is not installed: the
        // names are refused before they get into a command line.
        EXPECT_TRUE(commands.empty());
    }
    EXPECT_TRUE(IsFolder(mod));
    EXPECT_TRUE(PathExists(ArchiveFolder("victim.7z", "alyx") + "\\Corvan\\hl2.mod"));
}

TEST_F(UninstallTest, MarkersTellTypeGameAndDate)
{
    struct Case {
        const char* marker;
        int modType;
        const char* game;
    };
    for (const Case& c : {Case{"hl2.map", 1, "hl2"}, Case{"hl2ep1.map_pack", 2, "hl2ep1"}, Case{"portal.mod", 3, "portal"},
                          Case{"of.bundle", 4, "of"}, Case{"hl.HL1_MOD", 6, "hl"}}) {
        SCOPED_TRACE(c.marker);
        RemoveTree(ArchiveFolder("x.7z"));
        char before[17] = {};
        CorOSServices::GetDateTimeNow(before);
        WriteInstallation("x.7z", c.marker, {});
        char after[17] = {};
        CorOSServices::GetDateTimeNow(after);

        // Asked twice: a lookup changes nothing that the next one reads.
        for (int time = 0; time < 2; ++time) {
            char* game = nullptr;
            char date[17] = "unset";
            EXPECT_EQ(c.modType, GetArchiveTypeFromInstalledName("x.7z", &game, date, "gordon"));
            EXPECT_EQ(c.game, TakeText(game));
            EXPECT_TRUE(std::string(date) == before || std::string(date) == after) << date;
        }
    }
}

TEST_F(UninstallTest, NoMarkerLeavesTheOutputsAlone)
{
    // The marker folder exists but is empty, so the listing succeeds and names nothing; absent.7z
    // has no folder at all.
    CreateFolder(ArchiveFolder("empty.7z") + "\\Corvan");
    for (const char* name : {"absent.7z", "empty.7z"}) {
        SCOPED_TRACE(name);
        char sentinel[] = "game";
        char* game = sentinel;
        char date[17] = "unset";
        EXPECT_EQ(0, GetArchiveTypeFromInstalledName(name, &game, date, "gordon"));
        // Compares addresses, so even a new copy of the same text would fail: the pointer must not
        // be touched.
        EXPECT_EQ(sentinel, game);
        EXPECT_STREQ("unset", date);
    }
    WriteInstallation("x.7z", "hl2.mod", {});
    char* game = nullptr;
    // Both outputs are optional. Null for both is fine here, and the type-3 check below fills the
    // game while the date is null.
    EXPECT_EQ(0, GetArchiveTypeFromInstalledName("x.7z", nullptr, nullptr, "gordon"));
    EXPECT_EQ(0, GetArchiveTypeFromInstalledName("", &game, nullptr, "gordon"));
    EXPECT_EQ(0, GetArchiveTypeFromInstalledName(nullptr, &game, nullptr, "gordon"));
    EXPECT_EQ(3, GetArchiveTypeFromInstalledName("x.7z", &game, nullptr, "gordon"));
    EXPECT_EQ("hl2", TakeText(game));
}

TEST_F(UninstallTest, InstalledMapPlaysAndUninstalls)
{
    const std::string download = mSteamFolder / "downloads\\coolmap.bsp";
    WriteTextFile(download, "VBSP");
    // The launcher reads the target folder from the user folder "common".
    ASSERT_EQ(0, InstallBSP(download.c_str(), "common", "hl2", nullptr, nullptr));
    // The game's folder as Steam records it: its root in lower case.
    const std::string maps = TakeText(GetMapsPathForGame("hl2"));
    const std::string mod = maps.substr(0, maps.rfind("\\hl2\\maps")) + "\\coolmap";
    ASSERT_TRUE(PathExists(mod + "\\maps\\coolmap.bsp"));

    // 4 is the same type number that the marker gives further down.
    EXPECT_EQ(0, RunMapOrModForGame("hl2", "coolmap", "coolmap", 4, nullptr));
    // The started program writes its log on its own time. A line break shows that the line is
    // complete, so the comparison never sees half of it.
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(mSteam.SteamCommandLog()).find('\n') != std::string::npos; }));
    // 220 is the app id of hl2. The -game folder has to be the one the installation created, and
    // +map then starts the map inside it.
    EXPECT_EQ("\"" + Lower(mSteam.SteamExe()) + "\" -applaunch 220 -game \"" + mod + "\" +map \"coolmap\"\r\n",
              ReadFileBytes(mSteam.SteamCommandLog()));

    char* game = nullptr;
    EXPECT_EQ(4, GetArchiveTypeFromInstalledName("coolmap", &game, nullptr, "common"));
    EXPECT_EQ("hl2", TakeText(game));
    EXPECT_EQ(0, UninstallArchive("coolmap", "common"));
    EXPECT_TRUE(WaitUntil([&] { return AllGone({mod, ArchiveFolder("coolmap", "common")}); }));
    EXPECT_TRUE(IsFolder(mMaps));
}

TEST_F(UninstallTest, UserFolderIsPackedWhole)
{
    const std::string mod = mSourceMods + "\\mod.7z";
    WriteInstallation("mod.7z", "hl2.mod", {mod, mod + "\\maps\\a.bsp"});
    // A single empty record is enough, as packing must take the folder whatever its records say.
    WriteInstallation("pack.zip", "hl2.map_pack", {""});
    ScratchFolder backup("backup");

    ArchiveUserFolder(backup.Path().c_str(), "gordon");
    const std::string archive = backup / "gordon.7z";
    ASSERT_TRUE(PathExists(archive));
    const std::string listing = backup / "listing.txt";
    // The redirection needs cmd. -ba leaves out headings and totals, so the listing holds only
    // entries.
    ASSERT_EQ(0, RunProgramIn(backup.Path(), "cmd /c 7zr.exe l -ba \"" + archive + "\" > \"" + listing + "\""));
    const std::string listed = ReadFileBytes(listing);
    // Entries start with the user's name, so unpacking gives back one folder for the user.
    for (const char* entry : {"gordon\\mod.7z\\Files", "gordon\\mod.7z\\Corvan\\hl2.mod", "gordon\\pack.zip\\Files",
                              "gordon\\pack.zip\\Corvan\\hl2.map_pack"})
        EXPECT_NE(std::string::npos, listed.find(entry)) << entry << "\n" << listed;

    // 7zr restores the records byte for byte.
    ASSERT_EQ(0, RunProgramIn(backup.Path(), "cmd /c 7zr.exe x -y -o\"" + backup / "restored" + "\" \"" + archive +
                                                 "\" > nul"));
    EXPECT_EQ(RecordBytes(mod) + RecordBytes(mod + "\\maps\\a.bsp"), ReadFileBytes(backup / "restored\\gordon\\mod.7z\\Files"));

    // Names that are not plain folder names must leave nothing behind. A user ".." would otherwise
    // make an archive called "...7z", which is checked below, and a null in either argument must
    // simply return.
    for (const char* user : {"..", "nobody\\..\\gordon"})
        ArchiveUserFolder(backup.Path().c_str(), user);
    ArchiveUserFolder(backup.Path().c_str(), nullptr);
    ArchiveUserFolder(nullptr, "gordon");
    EXPECT_FALSE(PathExists(backup / "...7z"));
    EXPECT_FALSE(PathExists(backup / "nobody"));
}

// A backup is made afresh: 7zr would add to an archive that exists, so an
// older backup, or a file that is no archive, must be replaced, not merged
// into; and a backup that fails leaves the older one as it was.
TEST_F(UninstallTest, ABackupReplacesTheOlderOne)
{
    ScratchFolder backup("backup");
    const std::string archive = backup / "gordon.7z";
    // Uses EXPECT because ASSERT returns without a value, which a lambda that returns a string
    // cannot do.
    const auto listed = [&] {
        const std::string listing = backup / "listing.txt";
        EXPECT_EQ(0, RunProgramIn(backup.Path(), "cmd /c 7zr.exe l -ba \"" + archive + "\" > \"" + listing + "\""));
        return ReadFileBytes(listing);
    };

    // 7zr would refuse to add to a file that is no archive, so the backup succeeds only if the old
    // file is replaced.
    WriteTextFile(archive, "no archive at all");
    WriteInstallation("kept.7z", "hl2.mod", {mSourceMods + "\\kept.7z"});
    WriteInstallation("gone.7z", "hl2.mod", {""});
    ArchiveUserFolder(backup.Path().c_str(), "gordon");
    EXPECT_NE(std::string::npos, listed().find("gordon\\gone.7z\\Files"));

    // With its records gone, an entry for gone.7z could come only from the older archive, which
    // would show that the two were merged.
    RemoveTree(ArchiveFolder("gone.7z"));
    ArchiveUserFolder(backup.Path().c_str(), "gordon");
    const std::string second = listed();
    EXPECT_NE(std::string::npos, second.find("gordon\\kept.7z\\Files")) << second;
    EXPECT_EQ(std::string::npos, second.find("gone.7z")) << second;
    // The new archive is written under this name first and then takes the place of the old one, so
    // nothing may remain under it.
    EXPECT_FALSE(PathExists(archive + ".new"));

    // 7zr cannot write its new archive: the older backup stays.
    const std::string older = ReadFileBytes(archive);
    // A folder that is not empty stands where the new archive should be written: 7zr cannot create
    // its file there, and a plain delete does not clear it away.
    CreateFolder(archive + ".new\\in the way");
    ArchiveUserFolder(backup.Path().c_str(), "gordon");
    // Compared byte for byte, so an archive that was only touched up would fail too.
    EXPECT_EQ(older, ReadFileBytes(archive));
}

// Links inside an installed mod (tests/links.sh makes them: Windows programs
// under Wine cannot) lead to a folder beside the Steam tree and to the
// game's content folder: uninstall removes a link as a link or leaves it,
// never what it leads to.
TEST(UninstallLinks, LinksInsideAModAreNeverFollowed)
{
    const char* links = std::getenv("COR_LINKS");
    std::string base = links ? links : "";
    for (char& c : base)
        c = c == '/' ? '\\' : c;
    base = "Z:" + base;
    const std::string mod = base + "\\Steam Root\\steamapps\\sourcemods\\hl2-links.7z";
    if (!links || !IsFolder(mod + "\\to-outside"))
        GTEST_SKIP() << "no links (tests/links.sh did not run)";
    SteamSandbox steam(base);
    const std::string content = SteamSandbox::GameFolder(steam.Root(), "Half-Life 2") + "\\hl2";
    WriteTextFile(content + "\\keep.txt", "the game's");
    WriteTextFile(mod + "\\gameinfo.txt", "mod");
    WriteInstallation("hl2-links.7z", "hl2.mod", {mod});

    const int result = UninstallArchive("hl2-links.7z", "gordon");
    EXPECT_EQ("keep\n", ReadFileBytes(base + "\\outside\\keep.txt"));
    EXPECT_EQ("the game's", ReadFileBytes(content + "\\keep.txt"));
    EXPECT_FALSE(PathExists(mod + "\\gameinfo.txt"));
    // Under Wine a link cannot be removed: the mod stays, and so do its records.
    EXPECT_TRUE(result == 0 || result == COR_UNINSTALL_INCOMPLETE) << result;
    EXPECT_EQ(result == 0, !PathExists(ArchiveFolder("hl2-links.7z", "gordon")));
    RemoveTree(ArchiveFolder("hl2-links.7z", "gordon"));
}

} // namespace

// What an uninstall knows of the other installations comes from one index
// beside the user folders, rebuilt from the record files when it is
// missing, edited, or older than an installation folder that came or went.
TEST_F(UninstallTest, OtherInstallationsComeFromTheIndexOfTargets)
{
    const std::string shared = mSourceMods + "\\shared.7z";
    WriteInstallation("shared.7z", "hl2.mod", {shared}, "alyx");
    WriteInstallation("mine.7z", "hl2.mod", {mSourceMods + "\\mine.7z"});
    const std::vector<std::string> others = {shared};
    EXPECT_EQ(others, PathsOfOtherInstallations("gordon", "mine.7z"));
    const std::string index = TargetIndexPath();
    ASSERT_TRUE(PathExists(index));

    // Read from the index alone: a record file rewritten in place (no
    // installation folder came or went) is not read again.
    WriteTextFile(ArchiveFolder("shared.7z", "alyx") + "\\Files", RecordBytes(mSourceMods + "\\elsewhere.7z"));
    EXPECT_EQ(others, PathsOfOtherInstallations("gordon", "mine.7z"));

    const std::vector<std::string> rebuilt = {mSourceMods + "\\elsewhere.7z"};
    const std::string text = ReadFileBytes(index);
    WriteTextFile(index, text.substr(0, text.rfind('\t') + 1) + mSourceMods + "\\forged.7z\r\n");
    EXPECT_EQ(rebuilt, PathsOfOtherInstallations("gordon", "mine.7z")) << "an edited index is rebuilt";
    WriteTextFile(ArchiveFolder("shared.7z", "alyx") + "\\Files", RecordBytes(shared));
    ASSERT_TRUE(DeleteFileA(index.c_str()));
    EXPECT_EQ(others, PathsOfOtherInstallations("gordon", "mine.7z")) << "a deleted index is rebuilt";
    WriteInstallation("new.7z", "hl2.mod", {mSourceMods + "\\new.7z"}, "alyx");
    std::vector<std::string> withNew = PathsOfOtherInstallations("gordon", "mine.7z");
    std::sort(withNew.begin(), withNew.end());
    EXPECT_EQ((std::vector<std::string>{mSourceMods + "\\new.7z", shared}), withNew)
        << "an installation folder made meanwhile makes it stale";

    // An uninstall leaves its installation out of the index, and keeps the
    // folder another installation names.
    WriteInstallation("shared.7z", "hl2.mod", {shared});
    CreateFolder(shared);
    EXPECT_EQ(0, UninstallArchive("shared.7z", "gordon"));
    EXPECT_TRUE(IsFolder(shared));
    EXPECT_EQ(0, UninstallArchive("shared.7z", "alyx"));
    EXPECT_FALSE(PathExists(shared));
    EXPECT_EQ(std::string::npos, ReadFileBytes(index).find("shared.7z"));
}

// A file held open without sharing stays, and so does the installation,
// listed to be removed again; everything else goes.
TEST_F(UninstallTest, AFileInUseStaysWithItsInstallation)
{
    const std::string mod = mSourceMods + "\\hl2-busy.7z";
    WriteFixtureTree(mod, {FixtureFile("gameinfo.txt"), FixtureFile("maps\\a.bsp"), FixtureFile("sound\\b.wav")});
    WriteInstallation("hl2-busy.7z", "hl2.mod", {mod});
    const std::string busy = mod + "\\maps\\a.bsp";
    const HANDLE held = CreateFileA(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    int result = -9;
    const std::vector<std::string> lines = LogLinesOf([&] { result = UninstallArchive("hl2-busy.7z", "gordon"); });
    EXPECT_EQ(COR_UNINSTALL_INCOMPLETE, result);
    EXPECT_TRUE(PathExists(busy));
    EXPECT_TRUE(AllGone({mod + "\\gameinfo.txt", mod + "\\sound"}));
    EXPECT_EQ((std::vector<std::string>{"Not removed whole (2 files removed): \"" + mod + "\"",
                                        "Not removed, in use or protected: \"" + busy + "\""}),
              lines);
    EXPECT_TRUE(PathExists(ArchiveFolder("hl2-busy.7z") + "\\Files"));

    CloseHandle(held);
    EXPECT_EQ(0, UninstallArchive("hl2-busy.7z", "gordon"));
    EXPECT_TRUE(AllGone({mod, ArchiveFolder("hl2-busy.7z")}));
}
