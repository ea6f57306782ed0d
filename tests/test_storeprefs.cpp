/*
 * Checks what CorStorePrefs and the matching plain functions answer about a Steam installation:
 * its paths, libraries, games, apps and account names. Raw answers pass through
 * TakeStorePrefsText, TakeText or TakeList, which turn them into std::string values, with "<null>"
 * standing for no answer. The StorePrefs tests work on a sandboxed Steam tree and its registry
 * values, set up anew for each test, which a test may change before it asks. The one test outside
 * that fixture sets up no sandbox and covers a system without Steam. Where names leave ASCII, the
 * expected values are computed from the current code page.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CorStorePrefs.h"
#include "GameTable.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestText.h"
#include "corworks.h"

namespace {

// Turns the array a query returns into strings. Each text goes through TakeStorePrefsText, then
// the array itself is freed here, so a list can be taken once.
std::vector<std::string> TakeList(char** (*query)(int*))
{
    // A query that leaves the count alone yields an empty list, since the loop does not run for
    // -1.
    int count = -1;
    char** list = query(&count);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(TakeStorePrefsText(list[i]));
    // Deleting a null array does nothing, so a query that answers null with a count of 0 needs no
    // case of its own.
    delete[] list;
    return texts;
}

std::vector<std::string> TakeUsers()
{
    return TakeList(CorStorePrefs::GetListOfUsers);
}

// Works on its own copy of the list, so the caller's strings keep their case. Used where only the
// spelling of a path may differ.
std::vector<std::string> Lowered(std::vector<std::string> texts)
{
    for (std::string& text : texts)
        text = Lower(text);
    return texts;
}

// The order counts: vectors are compared element by element, so a game added to the library's
// table must go in at the same place here.
const std::vector<std::string> kKnownGames = {"hl2",   "hl2ep1", "hl2ep2", "lostcoast", "portal", "portal2",
                                              "swarm", "hl",     "of",     "bs",        "css",    "dods",
                                              "hl2dm", "tf2",    "gmod",   "cs",        "tfc",    "dod",
                                              "dmc",   "ricochet", "czero"};

// The size passed for a REG_SZ value includes the terminating null, hence the + 1: "abc" is stored
// as 4 bytes.
void SetSteamValue(HKEY root, const char* key, const char* name, const std::string& value)
{
    RegSetKeyValueA(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

// Gives an empty string when the system has no answer, which includes a path that does not exist.
std::wstring ShortPathOf(const std::wstring& path)
{
    wchar_t shortPath[MAX_PATH * 2];
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH * 2);
    // On success the returned length leaves out the terminating null and is below the buffer size.
    // Zero means failure, and a larger value is the size that would have been needed, with nothing
    // usable in the buffer.
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(shortPath, length) : std::wstring();
}

// What a caller of the 8-bit interface can open an existing path by: the
// path itself where the ANSI code page holds it, else its short form where
// the system gives one that the code page holds, else nothing.
std::string AnsiPathThatOpens(const std::wstring& path)
{
    const std::string ansi = WideToAnsi(path);
    if (ansi != "<null>")
        return ansi;
    const std::wstring shortPath = ShortPathOf(path);
    // Both ways to fail end in "<null>", the same text TakeStorePrefsText gives for a missing
    // answer, so a test can compare the two directly.
    return shortPath.empty() ? "<null>" : WideToAnsi(shortPath);
}

// Uses TEST, not the fixture, because building a SteamSandbox would register a Steam. It relies on
// no other Steam being registered where the tests run.
TEST(StorePrefsWithoutSteam, AnswersNothing)
{
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetSteamExe()));
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetSourceModsFolder()));
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("hl2")));
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetSearchPathForGame("hl2")));
    // Even the id, which does not depend on the game being installed, is 0 as long as no Steam is
    // found; with the sandbox the same call gives 220.
    EXPECT_EQ(0, CorStorePrefs::GetAppIDForGame("hl2"));
    EXPECT_EQ(0, CorStorePrefs::RequiresPAKFileBuild("bs"));
    EXPECT_TRUE(TakeUsers().empty());
    EXPECT_EQ("<null>", TakeText(GetMapsPathForGame("hl2")));
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetSteamFolder()));
    EXPECT_TRUE(TakeList(CorStorePrefs::GetLibraryFolders).empty());
    EXPECT_TRUE(TakeList(CorStorePrefs::GetAppFolders).empty());
    // The list of known games is the exception: it needs no Steam and comes back whole.
    EXPECT_EQ(kKnownGames, TakeList(CorStorePrefs::GetKnownGames));
}

// Googletest constructs a new fixture object for each test, so changes one test makes to the
// sandbox's files do not reach the next.
class StorePrefs : public testing::Test {
protected:
    std::string SteamFile(const std::string& belowRoot) const { return mSteam.Root() + "\\" + belowRoot; }

    // Must stay declared before mSteam: members are initialised in this order and mSteam's
    // initialiser reads mFolder.Path(). Destruction runs the other way, so the sandbox goes before
    // its folder.
    ScratchFolder mFolder{"steam"};
    SteamSandbox mSteam{mFolder.Path()};
};

TEST_F(StorePrefs, FindsSteamAndItsSourceModsFolder)
{
    EXPECT_EQ(Lower(mSteam.Root() + "\\steam.exe"), TakeStorePrefsText(CorStorePrefs::GetSteamExe()));
    EXPECT_EQ(mSteam.SourceModsFolder(), TakeStorePrefsText(CorStorePrefs::GetSourceModsFolder()));

    // Forward slashes in the registry value must come back as backslashes. The test creates no
    // such file.
    SetSteamValue(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SteamExe", "d:/games/steam/steam.exe");
    EXPECT_EQ("d:\\games\\steam\\steam.exe", TakeStorePrefsText(CorStorePrefs::GetSteamExe()));
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SourceModInstallPath");
    // Without SourceModInstallPath the folder is derived from the Steam root. SteamExe names
    // another folder by now, so the answer cannot come from that value.
    EXPECT_EQ(Lower(mSteam.Root()) + "\\steamapps\\sourcemods", TakeStorePrefsText(CorStorePrefs::GetSourceModsFolder()));
}

TEST_F(StorePrefs, FallsBackToTheMachineWideInstallPath)
{
    // Both per-user values have to go, or they would still answer and the machine-wide one would
    // not be reached.
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SteamPath");
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Valve\\Steam", "SteamExe");
    // The 32-bit view of HKEY_LOCAL_MACHINE\SOFTWARE on 64-bit Windows, spelled out so that the
    // place does not depend on the bitness of the test program.
    const char* machineKey = "SOFTWARE\\WOW6432Node\\Valve\\Steam";
    SetSteamValue(HKEY_LOCAL_MACHINE, machineKey, "InstallPath", mSteam.Root());
    // The root is expected in its own case here, not lowered as in
    // FindsSteamAndItsSourceModsFolder, because InstallPath was written that way just above.
    EXPECT_EQ(mSteam.Root() + "\\steam.exe", TakeStorePrefsText(CorStorePrefs::GetSteamExe()));
    EXPECT_EQ(220, CorStorePrefs::GetAppIDForGame("hl2"));
    // Left in place, this value would still name a Steam for tests that expect none. The checks
    // above are EXPECT, not ASSERT, so a failed one does not skip this line.
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, machineKey, "InstallPath");
}

TEST_F(StorePrefs, FindsMapsFoldersInEveryLibrary)
{
    // Indexed by SandboxGame::library: 0 is the Steam folder, 1 the second library, 2 the third.
    const std::string libraries[] = {Lower(mSteam.Root()), mSteam.SecondLibrary(), mSteam.ThirdLibrary()};
    for (const SandboxGame& game : SandboxGames()) {
        // The result is used without a null check, so every sandbox game has to be in the
        // library's game table.
        const std::string content = FindSteamGame(game.name)->contentFolder;
        const std::string expected =
            SteamSandbox::GameFolder(libraries[game.library], game.installDir) + "\\" + content + "\\maps";
        EXPECT_EQ(Lower(expected), Lower(TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame(game.name)))) << game.name;
        // The plain function has to agree with the class method for each game.
        EXPECT_EQ(Lower(expected), Lower(TakeText(GetMapsPathForGame(game.name)))) << game.name;
    }
}

TEST_F(StorePrefs, ListsTheSteamFolderItsLibrariesAndTheKnownGames)
{
    EXPECT_EQ(Lower(mSteam.Root()), Lower(TakeStorePrefsText(CorStorePrefs::GetSteamFolder())));
    const std::vector<std::string> libraries = {Lower(mSteam.Root()), Lower(mSteam.SecondLibrary()),
                                                Lower(mSteam.ThirdLibrary())};
    // Compared unsorted: the Steam folder comes first, then the libraries in the order Steam lists
    // them.
    EXPECT_EQ(libraries, Lowered(TakeList(CorStorePrefs::GetLibraryFolders)));
    EXPECT_EQ(kKnownGames, TakeList(CorStorePrefs::GetKnownGames));
    // Without a place for the count a caller could not walk the list, so the answer is null and no
    // array is handed out.
    EXPECT_EQ(nullptr, CorStorePrefs::GetLibraryFolders(nullptr));
    EXPECT_EQ(nullptr, CorStorePrefs::GetKnownGames(nullptr));
}

// Every app folder a library's manifests name, of games the library knows or
// not (Counter-Strike shares Half-Life's folder, Garry's Mod is no game of
// the table), each once, in every library Steam lists.
TEST_F(StorePrefs, ListsTheFolderOfEveryAppManifest)
{
    // Gets no entry of its own in the expected list: the folder is already there through the
    // sandbox's Half-Life, so a second mention would fail the test.
    SteamSandbox::InstallGame(mSteam.SecondLibrary(), 10, "Half-Life", "cstrike");
    SteamSandbox::InstallGame(mSteam.ThirdLibrary(), 4000, "GarrysMod", "garrysmod");
    // This library is not added to the sandbox's library list, so its manifest must not turn up.
    const std::string unlisted = mFolder / "Unlisted Library";
    SteamSandbox::InstallGame(unlisted, 240, "Counter-Strike Source", "cstrike");
    // A manifest with an id but no installdir names no folder and must add nothing.
    WriteTextFile(mSteam.Root() + "\\steamapps\\appmanifest_99.acf", "\"AppState\"\n{\n\t\"appid\"\t\"99\"\n}\n");

    std::vector<std::string> expected = {SteamSandbox::GameFolder(mSteam.ThirdLibrary(), "GarrysMod")};
    for (const SandboxGame& game : SandboxGames()) {
        const std::string libraries[] = {mSteam.Root(), mSteam.SecondLibrary(), mSteam.ThirdLibrary()};
        const std::string folder = SteamSandbox::GameFolder(libraries[game.library], game.installDir);
        // Games can share an install folder, as Half-Life 2 and its episodes do, so a folder is
        // added just once.
        if (std::find(expected.begin(), expected.end(), folder) == expected.end())
            expected.push_back(folder);
    }
    // The Steam folder comes as Steam writes it, in lower case.
    std::vector<std::string> found = Lowered(TakeList(CorStorePrefs::GetAppFolders));
    expected = Lowered(expected);
    // Sorting leaves the order of the answer open but still catches duplicates, as a folder given
    // twice makes the lists differ in length. It has to follow the lowering, which can change the
    // order.
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(expected, found);
    EXPECT_EQ(nullptr, CorStorePrefs::GetAppFolders(nullptr));
}

// Every installed app with its id, name, folder and library, known to the
// library or not; an app in two libraries once, as the first library holds it.
TEST_F(StorePrefs, ListsEveryInstalledAppWithItsManifest)
{
    SteamSandbox::InstallGame(mSteam.ThirdLibrary(), 4000, "GarrysMod", "garrysmod");
    SteamSandbox::InstallGame(mSteam.ThirdLibrary(), 12345, "Some Other Game", "other");
    WriteTextFile(mSteam.Root() + "\\steamapps\\appmanifest_99.acf", "\"AppState\"\n{\n\t\"appid\"\t\"99\"\n}\n");
    SteamSandbox::InstallGame(mFolder / "Unlisted Library", 300, "Day of Defeat Source", "dod");

    const std::string libraries[] = {mSteam.Root(), mSteam.SecondLibrary(), mSteam.ThirdLibrary()};
    std::vector<std::string> expected;
    // Each app becomes one string of id, name, folder and library, so that sorting keeps its
    // fields together and one wrong field fails the comparison. The install folder's name is
    // expected as the app's name too.
    for (const SandboxGame& game : SandboxGames())
        expected.push_back(std::to_string(FindSteamGame(game.name)->appId) + " " + game.installDir + " " +
                           SteamSandbox::GameFolder(libraries[game.library], game.installDir) + " " +
                           libraries[game.library]);
    expected.push_back("12345 Some Other Game " + SteamSandbox::GameFolder(mSteam.ThirdLibrary(), "Some Other Game") +
                       " " + mSteam.ThirdLibrary());
    std::vector<std::string> found;
    for (const SteamApp& app : InstalledSteamApps())
        found.push_back(std::to_string(app.appId) + " " + app.name + " " + app.installFolder + " " + app.library);
    expected = Lowered(expected);
    found = Lowered(found);
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(expected, found);

    // Starts at -1 so that the 0 expected below proves that the call wrote the count, even though
    // it returned null.
    int count = -1;
    EXPECT_EQ(nullptr, CorStorePrefs::GetInstalledApps(nullptr));
    mSteam.UnregisterSteam();
    EXPECT_EQ(nullptr, CorStorePrefs::GetInstalledApps(&count));
    EXPECT_EQ(0, count);
    mSteam.RegisterSteam();
}

TEST_F(StorePrefs, AGameWithoutManifestOrUnknownHasNoMapsFolder)
{
    // A known game, but the sandbox holds no manifest for it.
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("hl2ep2")));
    // This is the name of a content folder, not one of the names in kKnownGames.
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("cstrike")));
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame(nullptr)));
    EXPECT_EQ("<null>", TakeText(GetMapsPathForGame("")));
    EXPECT_EQ("<null>", TakeText(GetMapsPathForGame(nullptr)));
}

TEST_F(StorePrefs, KnowsTheGamesIdsAndNeeds)
{
    // Ids come from the game table, not from manifests: hl2ep2 has its id although it is not
    // installed. "HL2" gives 0 because names are matched with their case.
    const struct {
        const char* game;
        int appId;
        int pak;
    } games[] = {{"hl2", 220, 0},   {"hl2ep1", 380, 0}, {"hl2ep2", 420, 0}, {"lostcoast", 340, 0},
                 {"portal", 400, 0}, {"portal2", 620, 0}, {"swarm", 630, 0}, {"hl", 70, 0},
                 {"of", 50, 0},      {"bs", 130, 1},     {"HL2", 0, 0},     {"cstrike", 0, 0}};
    for (const auto& g : games) {
        EXPECT_EQ(g.appId, CorStorePrefs::GetAppIDForGame(g.game)) << g.game;
        // The comparison with 0 turns any nonzero answer into 1, the value the table holds.
        EXPECT_EQ(g.pak, CorStorePrefs::RequiresPAKFileBuild(g.game) != 0) << g.game;
    }
    EXPECT_EQ(0, CorStorePrefs::GetAppIDForGame(nullptr));
    EXPECT_EQ(0, CorStorePrefs::RequiresPAKFileBuild(nullptr));
}

TEST_F(StorePrefs, GivesSearchPathsForSourceGamesOnly)
{
    EXPECT_EQ("Game |all_source_engine_paths|hl2", TakeStorePrefsText(CorStorePrefs::GetSearchPathForGame("hl2")));
    // The game's own content comes first, then what it builds on, one entry a line with no line
    // break at the end. The order matters, since the engine searches the entries from the top.
    EXPECT_EQ("Game |all_source_engine_paths|ep2\n"
              "Game |all_source_engine_paths|episodic\n"
              "Game |all_source_engine_paths|hl2",
              TakeStorePrefsText(CorStorePrefs::GetSearchPathForGame("hl2ep2")));
    // The first three are games of the table and still have no search path, just like the unknown
    // fourth.
    for (const char* game : {"hl", "of", "bs", "cstrike"})
        EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetSearchPathForGame(game))) << game;
}

TEST_F(StorePrefs, ListsTheAccountNamesInFileOrder)
{
    // The inner parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces. The names are not in alphabetical order, so a
    // sorted answer would fail.
    EXPECT_EQ((std::vector<std::string>{"gordon", "alyx"}), TakeUsers());
}

TEST_F(StorePrefs, ToleratesMissingAndBrokenSteamFiles)
{
    // Ends after a key that has no value, with both blocks still open.
    WriteTextFile(mSteam.Root() + "\\config\\loginusers.vdf", "\"users\" { \"1\" { \"AccountName\" ");
    DeleteFileA((mSteam.Root() + "\\steamapps\\libraryfolders.vdf").c_str());
    EXPECT_TRUE(TakeUsers().empty());
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("portal2"))) << "listed in the removed file only";
    // Losing one library list costs just the libraries that it alone names; portal's library is
    // still found through the other.
    EXPECT_NE("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("portal")));
}

// Steam writes UTF-8; the interface hands out ANSI paths that open.
TEST_F(StorePrefs, FindsGamesInFoldersWithNonAsciiNames)
{
    const struct {
        const char* game;
        int appId;
        const char* content;
        std::string library;
        const char* installDir;
    } cases[] = {
        // All in code page 1252, Wine's default.
        {"hl2ep1", 380, "episodic", mFolder / u8"Biblioth\u00e8que Steam", u8"Half-Life 2 \u2013 \u00c9dition"},
        // Outside code page 1252: only a short form opens these.
        {"lostcoast", 340, "lostcoast", mFolder / u8"\u03a9 Library", "Lost Coast"},
        {"swarm", 630, "swarm", mSteam.SecondLibrary(), u8"\u534a\u6761\u547d Swarm"},
    };
    for (const auto& c : cases) {
        // The second library is already in the sandbox's list; the other two have to be added
        // before Steam knows them.
        if (c.library != mSteam.SecondLibrary())
            mSteam.AddLibrary(c.library);
        SteamSandbox::InstallGame(c.library, c.appId, c.installDir, c.content);
        const std::wstring maps =
            Utf8ToWide(SteamSandbox::GameFolder(c.library, c.installDir) + "\\" + c.content + "\\maps");
        // Has to be computed while the maps folder exists, because the system gives short forms
        // for existing paths only.
        const std::string expected = AnsiPathThatOpens(maps);
        const std::string found = TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame(c.game));
        EXPECT_EQ(expected, found) << c.game << ", code page " << GetACP();
        EXPECT_TRUE(found == "<null>" || IsFolder(found)) << found;

        RemoveDirectoryW(maps.c_str());
        // With the folder gone the answer must stay the same, so the library cannot depend on
        // shortening the whole path; the part that still exists has to be enough.
        EXPECT_EQ(expected, TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame(c.game)))
            << c.game << " before its maps folder exists";
    }
}

TEST_F(StorePrefs, HandsOutRegistryPathsThatOpen)
{
    const std::wstring exe = Utf8ToWide(mFolder / u8"\u03a9 Steam\\steam.exe");
    WriteTextFile(exe, "");
    // Written through the wide function, as the 8-bit one would lose the omega wherever the code
    // page lacks it. The size counts bytes, not characters: 5 characters plus the null make 12.
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamExe", REG_SZ, exe.c_str(),
                    static_cast<DWORD>((exe.size() + 1) * sizeof(wchar_t)));
    const std::string found = TakeStorePrefsText(CorStorePrefs::GetSteamExe());
    EXPECT_EQ(AnsiPathThatOpens(exe), found);
    EXPECT_TRUE(found == "<null>" || PathExists(found)) << found;
}

TEST_F(StorePrefs, ListsOnlyAccountNamesTheCodePageHolds)
{
    WriteTextFile(SteamFile("config\\loginusers.vdf"),
                  u8"\"users\" { \"1\" { \"AccountName\" \"zo\u00eb\" } \"2\" { \"AccountName\" \"\u03a9mega\" } }");
    std::vector<std::string> expected;
    // What is expected depends on the code page: 1252 holds the first name but not the second, the
    // Greek 1253 the second but not the first, and UTF-8 both.
    for (const wchar_t* name : {L"zo\u00eb", L"\u03a9mega"})
        if (WideToAnsi(name) != "<null>")
            expected.push_back(WideToAnsi(name));
    EXPECT_EQ(expected, TakeUsers());
}

TEST_F(StorePrefs, ReadsFilesThatStartWithAByteOrderMark)
{
    const std::string files[] = {
        SteamFile("config\\libraryfolders.vdf"), SteamFile("steamapps\\libraryfolders.vdf"),
        SteamFile("config\\loginusers.vdf"), SteamFile("steamapps\\appmanifest_220.acf"),
        mSteam.ThirdLibrary() + "\\steamapps\\appmanifest_620.acf"};
    // The old content is read in full before WriteTextFile is called, so a file can be rewritten
    // from itself with the three bytes of the UTF-8 mark in front.
    for (const std::string& file : files)
        WriteTextFile(file, "\xEF\xBB\xBF" + ReadFileBytes(file));

    EXPECT_EQ((std::vector<std::string>{"gordon", "alyx"}), TakeUsers());
    EXPECT_EQ(Lower(SteamSandbox::GameFolder(mSteam.Root(), "Half-Life 2") + "\\hl2\\maps"),
              Lower(TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("hl2"))));
    // Passes only if both a library list and a manifest outside the Steam folder are read despite
    // their marks.
    EXPECT_EQ(Lower(SteamSandbox::GameFolder(mSteam.ThirdLibrary(), "Portal 2") + "\\portal2\\maps"),
              Lower(TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("portal2"))));
}

// A file cut off inside a quoted text loses that entry, never gains half of it.
TEST_F(StorePrefs, DropsTheEntryThatAFileCutsOff)
{
    // Cut off inside "...\Lib Two": the folder "...\Lib" must not stand in
    // for it, nor lend its games.
    SteamSandbox::InstallGame(mFolder / "Lib", 380, "Half-Life 2", "episodic");
    // With the second library list gone, the cut file written next is the only one that can name
    // further libraries.
    DeleteFileA(SteamFile("steamapps\\libraryfolders.vdf").c_str());
    // Entry "1" is complete. Entry "2" stops before its closing quote, so a reader that took the
    // text up to the end of the file would get the very folder made above. Backslashes are escaped
    // because the format treats them as escape characters.
    WriteTextFile(SteamFile("config\\libraryfolders.vdf"),
                  "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                      SteamSandbox::VdfEscaped(mSteam.SecondLibrary()) + "\"\n\t}\n\t\"2\"\n\t{\n\t\t\"path\"\t\t\"" +
                      SteamSandbox::VdfEscaped(mFolder / "Lib"));
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("hl2ep1")));
    EXPECT_NE("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("portal"))) << "complete before the cut";

    // The folder exists under the shortened name, so a reader that accepted "Half-Li" from the cut
    // manifest would find a maps folder and fail the test.
    CreateFolder(SteamSandbox::GameFolder(mSteam.Root(), "Half-Li") + "\\lostcoast\\maps");
    WriteTextFile(SteamFile("steamapps\\appmanifest_340.acf"),
                  "\"AppState\"\n{\n\t\"appid\"\t\t\"340\"\n\t\"installdir\"\t\t\"Half-Li");
    EXPECT_EQ("<null>", TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("lostcoast")));

    const std::string users = ReadFileBytes(SteamFile("config\\loginusers.vdf"));
    // Keeps three letters of the second name, so the file ends in an open quote and "aly". The
    // result must hold neither that nor the full name.
    WriteTextFile(SteamFile("config\\loginusers.vdf"), users.substr(0, users.find("alyx") + 3));
    EXPECT_EQ((std::vector<std::string>{"gordon"}), TakeUsers());
}

TEST_F(StorePrefs, CountsEntriesWhoseConditionHoldsOnWindows)
{
    // A condition after a value governs that entry, and one after a key, as in "7", the whole
    // block. $WIN32 and $WINDOWS hold, in any case of letters, and "!", "||" and "&&" work as
    // usual. An entry is dropped if its condition lacks the dollar sign or is cut off, which
    // leaves 1, 3, 5 and 8.
    WriteTextFile(SteamFile("config\\loginusers.vdf"),
                  "\"users\"\n{\n"
                  "\"1\" { \"AccountName\" \"win32\" [$WIN32] }\n"
                  "\"2\" { \"AccountName\" \"x360\" [$X360] }\n"
                  "\"3\" { \"AccountName\" \"notosx\" [!$OSX] }\n"
                  "\"4\" { \"AccountName\" \"notwindows\" [!$WINDOWS] }\n"
                  "\"5\" { \"AccountName\" \"either\" [$OSX || $WIN32] }\n"
                  "\"6\" { \"AccountName\" \"both\" [$WIN32 && $X360] }\n"
                  "\"7\" [$POSIX] { \"AccountName\" \"posixblock\" }\n"
                  "\"8\" { \"AccountName\" \"lowercase\" [$win32] }\n"
                  "\"9\" { \"AccountName\" \"nodollar\" [WIN32] }\n"
                  "\"10\" { \"AccountName\" \"cutcondition\" [$WIN32");
    EXPECT_EQ((std::vector<std::string>{"win32", "notosx", "either", "lowercase"}), TakeUsers());

    // The first of two conditional entries used to win, whichever it was.
    WriteTextFile(SteamFile("steamapps\\appmanifest_220.acf"),
                  "\"AppState\"\n{\n\t\"installdir\"\t\t\"Half-Life 2 Console\" [$X360]\n"
                  "\t\"installdir\"\t\t\"Half-Life 2\" [$WIN32]\n}\n");
    EXPECT_EQ(Lower(SteamSandbox::GameFolder(mSteam.Root(), "Half-Life 2") + "\\hl2\\maps"),
              Lower(TakeStorePrefsText(CorStorePrefs::GetMapsFolderForGame("hl2"))));
}

// Steam's files nest a handful of levels; a hostile one must not take the
// host process down.
TEST_F(StorePrefs, ReadsADeeplyNestedFileAsMalformed)
{
    // Builds blocks inside one another, with as many closing braces as opening ones: a depth of 2
    // gives "a"{"a"{}}. The text is thus well formed, and depth is all that can make it fail.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "\"a\"{";
        return text + std::string(depth, '}');
    };
    const std::string gordon = "\"1\" { \"AccountName\" \"gordon\" }\n";
    const std::string alyx = "\"2\" { \"AccountName\" \"alyx\" }\n";
    // The second account stands after the deep block, so finding it shows that reading went on
    // past the nesting.
    WriteTextFile(SteamFile("config\\loginusers.vdf"),
                  "\"users\" {\n" + gordon + "\"deep\" {" + nested(12) + "}\n" + alyx + "}\n");
    EXPECT_EQ((std::vector<std::string>{"gordon", "alyx"}), TakeUsers()) << "as deep as Steam's own";

    WriteTextFile(SteamFile("config\\loginusers.vdf"),
                  "\"users\" {\n" + gordon + "\"deep\" {" + nested(10000) + "}\n" + alyx + "}\n");
    // Beyond the depth limit reading stops: the account before the deep block is kept, and the one
    // after it is lost.
    EXPECT_EQ((std::vector<std::string>{"gordon"}), TakeUsers());
}

} // namespace
