// The second family as a front end in any language meets it: corworks.dll
// loaded by name and its functions found by GetProcAddress. The test support
// only builds the Steam installation, the archives and the web server.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "AsciiCase.h"
#include "FileDigest.h"
#include "FolderTree.h"
#include "LoopbackHttpServer.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "TreeSnapshot.h"
#include "corworks.h"

// The sizes the header states, which a binding written by hand must match.
static_assert(sizeof(void*) == 8, "corworks.dll is built for x64 only");
static_assert(sizeof(InstallProgress) == 8, "InstallProgress");
// The offset is checked beside the size because padding can hide a moved field: the struct could
// stay 32 bytes long while rating left offset 25, and a binding would then read another byte.
static_assert(sizeof(InstalledMapRecord) == 32 && offsetof(InstalledMapRecord, rating) == 25, "InstalledMapRecord");
// With done at 8 and total at 16 of 24 bytes, each count takes eight bytes. A binding that
// declared them as four-byte numbers would read total out of the middle of done.
static_assert(sizeof(CorProgress) == 24 && offsetof(CorProgress, done) == 8 && offsetof(CorProgress, total) == 16,
              "CorProgress");
// 104 bytes are thirteen pointer-sized slots, three more than the ten of the first version. A
// field appended to the struct changes this number, but must leave kFirstInstallOptionsSize below
// as it is.
static_assert(sizeof(CorInstallOptions) == 104, "CorInstallOptions");
static_assert(sizeof(CorInstallationOptions) == 80, "CorInstallationOptions");
static_assert(sizeof(CorDownloadOptions) == 64, "CorDownloadOptions");
static_assert(sizeof(CorBackupOptions) == 64, "CorBackupOptions");

namespace {

// The exports, as the DLL has them.
struct Api {
    // Each pointer takes its type from the header's own declaration, so a changed signature
    // reaches the tests without an edit here. The operand of decltype is not evaluated, so naming
    // a function this way calls nothing and needs no import of it.
    decltype(&CorListCount) listCount;
    decltype(&CorListText) listText;
    decltype(&CorListNumber) listNumber;
    decltype(&CorFreeList) freeList;
    decltype(&CorFree) free;
    decltype(&CorGetSteamUsers) getSteamUsers;
    decltype(&CorGetGames) getGames;
    decltype(&CorGetLibraries) getLibraries;
    decltype(&CorGetPrefixes) getPrefixes;
    decltype(&CorGetSourceModsFolder) getSourceModsFolder;
    decltype(&CorGetSteamFolder) getSteamFolder;
    decltype(&CorGetSteamExe) getSteamExe;
    decltype(&CorInstall) install;
    decltype(&CorInstallMap) installMap;
    decltype(&CorListInstallations) listInstallations;
    decltype(&CorListMaps) listMaps;
    decltype(&CorGetInstallation) getInstallation;
    decltype(&CorUninstall) uninstall;
    decltype(&CorDownload) download;
    decltype(&CorSetPlayed) setPlayed;
    decltype(&CorSetRating) setRating;
    decltype(&CorPlay) play;
    decltype(&CorVerify) verify;
    decltype(&CorCleanup) cleanup;
    decltype(&CorCleanupWithOptions) cleanupWithOptions;
    decltype(&CorInspect) inspect;
    decltype(&CorBackup) backup;
    decltype(&CorRestore) restore;
    decltype(&CorRestoreListed) restoreListed;
    decltype(&CorBackupWithOptions) backupWithOptions;
    decltype(&CorRestoreWithOptions) restoreWithOptions;
    decltype(&CorLastStatus) lastStatus;
    decltype(&CorStatusText) statusText;
    decltype(&FreeCorInstalledFile) freeInstalledFile;
};

// Looks up one export and stores it with the type of the field it is handed, which the compiler
// deduces. The cast goes through void* because GetProcAddress returns one general function type,
// and a direct cast between unlike function types draws compiler warnings.
template <typename Function>
void Find(HMODULE dll, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
    // A failed ASSERT returns from this helper alone. The caller goes on to the next name, so one
    // run lists all the exports that are absent, each by its name.
    ASSERT_NE(nullptr, reinterpret_cast<void*>(function)) << name;
}

// Hands out the table of exports. The static is filled once, on the first call in the process, so
// a failed lookup is reported in whichever test comes first. The library is not freed again, which
// keeps the pointers good for the tests that follow.
const Api& Dll()
{
    static const Api api = [] {
        Api found = {};
        const HMODULE dll = LoadLibraryA("corworks.dll");
        // EXPECT and not ASSERT: the lambda returns an Api, and a fatal assertion can stand only
        // in a function that returns void.
        EXPECT_NE(nullptr, dll);
        Find(dll, "CorListCount", found.listCount);
        Find(dll, "CorListText", found.listText);
        Find(dll, "CorListNumber", found.listNumber);
        Find(dll, "CorFreeList", found.freeList);
        Find(dll, "CorFree", found.free);
        Find(dll, "CorGetSteamUsers", found.getSteamUsers);
        Find(dll, "CorGetGames", found.getGames);
        Find(dll, "CorGetLibraries", found.getLibraries);
        Find(dll, "CorGetPrefixes", found.getPrefixes);
        Find(dll, "CorGetSourceModsFolder", found.getSourceModsFolder);
        Find(dll, "CorGetSteamFolder", found.getSteamFolder);
        Find(dll, "CorGetSteamExe", found.getSteamExe);
        Find(dll, "CorInstall", found.install);
        Find(dll, "CorInstallMap", found.installMap);
        Find(dll, "CorListInstallations", found.listInstallations);
        Find(dll, "CorListMaps", found.listMaps);
        Find(dll, "CorGetInstallation", found.getInstallation);
        Find(dll, "CorUninstall", found.uninstall);
        Find(dll, "CorDownload", found.download);
        Find(dll, "CorSetPlayed", found.setPlayed);
        Find(dll, "CorSetRating", found.setRating);
        Find(dll, "CorPlay", found.play);
        Find(dll, "CorVerify", found.verify);
        Find(dll, "CorCleanup", found.cleanup);
        Find(dll, "CorCleanupWithOptions", found.cleanupWithOptions);
        Find(dll, "CorInspect", found.inspect);
        Find(dll, "CorBackup", found.backup);
        Find(dll, "CorRestore", found.restore);
        Find(dll, "CorRestoreListed", found.restoreListed);
        Find(dll, "CorBackupWithOptions", found.backupWithOptions);
        Find(dll, "CorRestoreWithOptions", found.restoreWithOptions);
        Find(dll, "CorLastStatus", found.lastStatus);
        Find(dll, "CorStatusText", found.statusText);
        Find(dll, "FreeCorInstalledFile", found.freeInstalledFile);
        return found;
    }();
    return api;
}

// A list read into texts: numbers as their decimal digits, "<null>" for a
// text the list does not have.
typedef std::vector<std::vector<std::string>> Rows;

// Copies a list and then frees it, so the caller must not use the list afterwards. The length of
// numberColumns says how many columns are read, and each flag chooses between listNumber and
// listText. With {false, true}, a user row comes out as {"gordon", "1"}.
Rows ReadList(CorList* list, const std::vector<bool>& numberColumns)
{
    Rows rows;
    for (int row = 0; row < Dll().listCount(list); ++row) {
        rows.emplace_back();
        for (size_t column = 0; column < numberColumns.size(); ++column) {
            const int index = static_cast<int>(column);
            if (numberColumns[column]) {
                rows.back().push_back(std::to_string(Dll().listNumber(list, row, index)));
            } else {
                const char* text = Dll().listText(list, row, index);
                // A null text becomes a marker of its own, as a std::string cannot be made from
                // null and "" would hide the difference from an empty text.
                rows.back().push_back(text ? text : "<null>");
            }
        }
    }
    // Freed after the last row is copied: the texts belong to the list, while the rows hold their
    // own copies.
    Dll().freeList(list);
    return rows;
}

// The flags of each kind of list, by column: true for a number, false for a text. For games,
// columns 1 and 5 are numbers, as in "220" and "1". A list that gains a column needs its flag
// here, or ReadList leaves the column out.
const std::vector<bool> kUserColumns = {false, true};
const std::vector<bool> kGameColumns = {false, true, false, false, false, true, false};
const std::vector<bool> kInstallationColumns = {false, false, true, false, false, false, true};
const std::vector<bool> kMapColumns = {false, false, false, true};
const std::vector<bool> kProblemColumns = {false, false};
const std::vector<bool> kInspectColumns = {false, false};

// The whole lines that the Steam stand-in wrote, each ended by CR LF.
std::vector<std::string> CommandLines(const std::string& text)
{
    std::vector<std::string> lines;
    // Text after the last CR LF is left out, so a line that is still being written is not taken
    // for a whole one: "a\r\nb" gives just "a". The next search starts two characters past the
    // match, beyond the CR LF.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Gives the subject of the last call, or "" when there is none, and frees the library's copy. Read
// it before the next call that sets a status, as that call replaces it. Freeing a text leaves the
// status alone: Install below frees the installed name before a test asks for it.
std::string LastSubject()
{
    char* subject = nullptr;
    Dll().lastStatus(&subject);
    const std::string text = subject ? subject : "";
    Dll().free(subject);
    return text;
}

// What the callbacks of one call heard.
struct Heard {
    // Grows over the calls of a test. A test that counts reports first puts a new Heard in place,
    // so that those of an earlier install do not mix in.
    std::vector<CorProgress> progress;
    std::vector<std::string> lines;
    // The default 0 is used for a call that is not to be stopped; the tests that stop one set a
    // COR_PHASE_ value.
    int stopAtPhase = 0; // the first report of this phase says stop

    // Static, so that it can be passed as a plain C callback; the Heard it writes to comes back
    // through context. The report is stored before the answer is given, so the one that says stop
    // is in the list too. That is why a call stopped at once leaves exactly one report.
    static int OnProgress(const CorProgress* progress, void* context)
    {
        Heard* heard = static_cast<Heard*>(context);
        heard->progress.push_back(*progress);
        return progress->phase == heard->stopAtPhase ? 1 : 0;
    }
    // Makes a std::string of the line, so the test keeps its own copy after the callback returns.
    static void OnLine(const char* line, void* context) { static_cast<Heard*>(context)->lines.push_back(line); }

    bool HeardLineWith(const std::string& part) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // Folds neighbouring reports of the same phase into one entry: phases 1, 1, 2, 2, 3 give {1,
    // 2, 3}. A phase that came back later would show twice, as in {1, 2, 1}, so comparing the
    // result checks the order as well as the presence of the phases.
    std::vector<int> Phases() const
    {
        std::vector<int> phases;
        for (const CorProgress& report : progress)
            if (phases.empty() || phases.back() != report.phase)
                phases.push_back(report.phase);
        return phases;
    }
};

// Common ground of most tests here: a Steam sandbox, a folder for archives, and the reports and
// lines heard. The helpers fill in option structs, call the DLL and free what it hands back, so
// that a test body deals with std::string and Rows. Every test starts without installation
// records.
class CApiTest : public testing::Test {
protected:
    // Cleared before the test as well as after it, because a run that ended early never reached
    // TearDown and its records would show up in InstalledNames.
    void SetUp() override { RemoveTree(TestRunFolder() + "\\appdata\\Corvan"); }
    void TearDown() override { RemoveTree(TestRunFolder() + "\\appdata\\Corvan"); }

    // The archive of a cause case: "missing" is none, "hl1-damaged.7z" a
    // 7z signature before text, any other one map packed by 7zr with the
    // switches. False when 7zr failed.
    bool MakeCauseArchive(const std::string& name, const std::string& switches)
    {
        const std::string archive = downloads_ / name;
        if (name == "missing")
            return true;
        if (name == "hl1-damaged.7z") {
            // The space after \x1C ends the hex escape; a hex digit in its place would be read as
            // part of the number.
            WriteTextFile(archive, "7z\xBC\xAF\x27\x1C not really");
            return true;
        }
        // The map is first written to a folder tree and then packed, so that 7zr can be given
        // switches, such as "-pSecret" for a password.
        const std::string tree = downloads_ / "tree";
        WriteFixtureTree(tree, {FixtureFile("maps\\a.bsp", "VBSP a")});
        return MakeArchiveWith7zr(archive, tree, switches) == 0;
    }

    // Fills the options that most installs share, and leaves user, game and password null. The
    // struct borrows the characters of archive, so that string must outlive the call. A temporary
    // is good enough inside one expression, as in Install(Options(MakeMapPack("x.7z"))), but not
    // for options kept in a variable.
    CorInstallOptions Options(const std::string& archive)
    {
        CorInstallOptions options = {};
        options.size = sizeof options;
        options.archive = archive.c_str();
        options.progress = Heard::OnProgress;
        options.context = &heard_;
        options.log = Heard::OnLine;
        options.logContext = &heard_;
        return options;
    }
    // Runs the install and returns its status. The name starts as null, so "<null>" in
    // installedName means that the DLL set none. The name is copied before it is freed.
    int Install(const CorInstallOptions& options, std::string* installedName = nullptr)
    {
        char* name = nullptr;
        const int status = Dll().install(&options, &name);
        if (installedName)
            *installedName = name ? name : "<null>";
        Dll().free(name);
        return status;
    }
    // A null user stands for the default one. The reports go to heard_ after those already there,
    // so a test that counts them resets heard_ first.
    int Uninstall(const char* installed, const char* user = nullptr)
    {
        CorInstallationOptions options = {};
        options.size = sizeof options;
        options.installed = installed;
        options.user = user;
        options.progress = Heard::OnProgress;
        options.context = &heard_;
        return Dll().uninstall(&options);
    }
    // Borrows both texts and sets no callback. Assigning a new result to an existing struct also
    // clears fields set by hand, such as checked or logFile.
    CorInstallationOptions Installation(const char* installed, const char* map = nullptr)
    {
        CorInstallationOptions options = {};
        options.size = sizeof options;
        options.installed = installed;
        options.map = map;
        return options;
    }
    Rows Maps(const char* installed)
    {
        CorList* list = nullptr;
        EXPECT_EQ(COR_OK, Dll().listMaps(nullptr, installed, &list));
        return ReadList(list, kMapColumns);
    }
    // The command lines Steam received since the last call; waits for the
    // first when expecting one.
    std::vector<std::string> SteamLines(bool expectOne)
    {
        // Steam runs as a process of its own, so its log line may come after the play call has
        // returned. The wait ends once the log holds more whole lines than have been seen.
        if (expectOne)
            WaitUntil([&] { return CommandLines(ReadFileBytes(steam_.SteamCommandLog())).size() > steamLinesSeen_; },
                      10000);
        const std::vector<std::string> lines = CommandLines(ReadFileBytes(steam_.SteamCommandLog()));
        // Skips the lines that earlier calls returned: with one line seen and two in the log, just
        // the second is fresh. This relies on the log growing and not being cut during a test,
        // since steamLinesSeen_ must not pass its end.
        const std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(steamLinesSeen_), lines.end());
        steamLinesSeen_ = lines.size();
        return fresh;
    }
    Rows Installations(const char* user = nullptr)
    {
        CorList* list = nullptr;
        EXPECT_EQ(COR_OK, Dll().listInstallations(user, &list));
        return ReadList(list, kInstallationColumns);
    }
    std::vector<std::string> InstalledNames()
    {
        std::vector<std::string> names;
        for (const auto& row : Installations())
            names.push_back(row[COR_INSTALLATION_NAME]);
        return names;
    }
    // Packs two maps that lie at the top of the archive, without a maps folder. The name matters
    // to the caller: its prefix, such as "hl1-", tells the install which game is meant, and the
    // whole name becomes the installation's name.
    std::string MakeMapPack(const std::string& name)
    {
        const std::string archive = downloads_ / name;
        EXPECT_EQ(0, MakeFixtureArchive(archive, "7zr",
                                        {FixtureFile("crossfire2.bsp", "VBSP two"),
                                         FixtureFile("crossfire3.bsp", "VBSP three")}));
        return archive;
    }
    // Where a bundle of Half-Life maps goes: a mod folder of its installed name.
    std::string HalfLifeMaps(const std::string& installed = "hl1-crossfire-pack.7z") const
    {
        return HalfLifeFolder(installed) + "\\maps";
    }
    // The result is used with ANSI file functions, so a name beyond ASCII must be given in code
    // page bytes, "hl1-caf\xE9.7z", and not in the UTF-8 that the DLL takes.
    std::string HalfLifeFolder(const std::string& installed) const
    {
        return SteamSandbox::GameFolder(steam_.SecondLibrary(), "Half-Life") + "\\" + installed;
    }

    // Declared before steam_, which is built from its path. Members are made in this order and
    // destroyed in the reverse, so the folder also outlasts the sandbox in it.
    ScratchFolder steamFolder_{"steam"};
    SteamSandbox steam_{steamFolder_.Path()};
    ScratchFolder downloads_{"downloads"};
    Heard heard_;
    // How many lines of Steam's log SteamLines has already handed out.
    size_t steamLinesSeen_ = 0;
};

// ---- Steam facts ----

TEST_F(CApiTest, TellsUsersGamesLibrariesPrefixesAndTheSourceModsFolder)
{
    CorList* list = nullptr;
    ASSERT_EQ(COR_OK, Dll().getSteamUsers(&list));
    EXPECT_EQ((Rows{{"gordon", "1"}, {"alyx", "0"}}), ReadList(list, kUserColumns));

    ASSERT_EQ(COR_OK, Dll().getGames(&list));
    const Rows games = ReadList(list, kGameColumns);
    // Paths are compared through Lower here, since Windows paths that differ in case alone name
    // the same folder.
    const std::string halfLife2 = SteamSandbox::GameFolder(steam_.Root(), "Half-Life 2") + "\\hl2";
    bool sawHl2 = false;
    bool sawLostCoast = false;
    for (const auto& game : games) {
        if (game[COR_GAME_NAME] == "hl2") {
            sawHl2 = true;
            EXPECT_EQ((std::vector<std::string>{"hl2", "220", "source", Lower(halfLife2), Lower(halfLife2 + "\\maps"),
                                                "1", "Half-Life 2"}),
                      (std::vector<std::string>{game[0], game[1], game[2], Lower(game[3]), Lower(game[4]), game[5],
                                                game[6]}));
        }
        if (game[COR_GAME_NAME] == "lostcoast") {
            sawLostCoast = true;
            // A known game that is not installed still has its row, with both folders empty and 0
            // in the column that holds 1 for hl2.
            EXPECT_EQ((std::vector<std::string>{"lostcoast", "340", "source", "", "", "0", "Half-Life 2: Lost Coast"}),
                      game);
        }
        if (game[COR_GAME_NAME] == "hl") {
            EXPECT_EQ("goldsrc", game[COR_GAME_ENGINE]);
        }
    }
    EXPECT_TRUE(sawHl2 && sawLostCoast) << games.size();

    ASSERT_EQ(COR_OK, Dll().getLibraries(&list));
    const Rows libraries = ReadList(list, {false});
    ASSERT_EQ(3u, libraries.size());
    // The folder of Steam itself comes first, before the further libraries.
    EXPECT_EQ(Lower(steam_.Root()), Lower(libraries[0][COR_LIBRARY_FOLDER]));

    ASSERT_EQ(COR_OK, Dll().getPrefixes(&list));
    const Rows prefixes = ReadList(list, {false, false});
    ASSERT_LE(2u, prefixes.size());
    // "hl2-ep1-" is tried before "hl2-", which it begins with.
    EXPECT_EQ((std::vector<std::string>{"hl2-ep1-", "hl2ep1"}), prefixes[0]);
    // Finds the row of each prefix. The order decides the game: "hl2-ep1-x.7z" begins with "hl2-"
    // too, so trying that one first would give hl2. A prefix not found leaves its index at 0, and
    // as "hl2-ep1-" is row 0, a missing "hl2-" fails the comparison below.
    size_t ep1 = 0, hl2 = 0;
    for (size_t i = 0; i < prefixes.size(); ++i) {
        ep1 = prefixes[i][COR_PREFIX_TEXT] == "hl2-ep1-" ? i : ep1;
        hl2 = prefixes[i][COR_PREFIX_TEXT] == "hl2-" ? i : hl2;
    }
    EXPECT_LT(ep1, hl2);

    // The three functions share one signature, so one type serves for the table and the same
    // checks run on each.
    const struct {
        decltype(&CorGetSourceModsFolder) get;
        std::string expected;
    } paths[] = {{Dll().getSourceModsFolder, steam_.SourceModsFolder()},
                 {Dll().getSteamFolder, steam_.Root()},
                 {Dll().getSteamExe, steam_.SteamExe()}};
    for (const auto& path : paths) {
        char* found = nullptr;
        ASSERT_EQ(COR_OK, path.get(&found)) << path.expected;
        EXPECT_EQ(Lower(path.expected), Lower(found));
        Dll().free(found);
        EXPECT_EQ(COR_MISSING_ARGUMENT, path.get(nullptr));
    }
}

TEST_F(CApiTest, WithoutSteamTellsNoSteam)
{
    steam_.UnregisterSteam();
    // Starts as a pointer that is neither null nor real, so the check for null below proves that
    // the failing call cleared it. Other tests here use the value 1 in the same way. It must not
    // be read or freed.
    CorList* list = reinterpret_cast<CorList*>(1);
    EXPECT_EQ(COR_NO_STEAM, Dll().getSteamUsers(&list));
    EXPECT_EQ(nullptr, list);
    EXPECT_EQ(COR_NO_STEAM, Dll().lastStatus(nullptr));
    // The folder getters follow the same rule as the lists: on failure the caller's pointer is set
    // to null and there is nothing to free.
    for (const auto get : {Dll().getSourceModsFolder, Dll().getSteamFolder, Dll().getSteamExe}) {
        char* folder = reinterpret_cast<char*>(1);
        EXPECT_EQ(COR_NO_STEAM, get(&folder));
        EXPECT_EQ(nullptr, folder);
    }
    const std::string archive = MakeMapPack("hl1-nosteam.7z");
    EXPECT_EQ(COR_NO_STEAM, Install(Options(archive)));
    steam_.RegisterSteam();
}

// ---- Install, list, maps, uninstall ----

TEST_F(CApiTest, InstallsListsAndUninstallsForTheDefaultUser)
{
    const std::string archive = MakeMapPack("hl1-crossfire-pack.7z");
    const std::string logFile = downloads_ / "install.log";
    // The file exists before the install, which tells appending from overwriting: the line must
    // still stand at the start when the log is compared below.
    WriteTextFile(logFile, "an earlier line\r\n");
    CorInstallOptions options = Options(archive);
    options.logFile = logFile.c_str();
    std::string installed;
    ASSERT_EQ(COR_OK, Install(options, &installed)) << LastSubject();
    EXPECT_EQ("hl1-crossfire-pack.7z", installed);
    EXPECT_EQ(COR_OK, Dll().lastStatus(nullptr));

    // Every phase, in order, each ending where the next begins.
    EXPECT_EQ((std::vector<int>{COR_PHASE_LISTING, COR_PHASE_EXTRACTING, COR_PHASE_PLACING, COR_PHASE_FINISHING}),
              heard_.Phases());
    // A total of -1 means that the amount is not known, and done is then not checked. Otherwise
    // done must lie between 0 and total.
    for (const CorProgress& report : heard_.progress)
        EXPECT_TRUE(report.total == -1 || (report.done >= 0 && report.done <= report.total))
            << report.phase << ": " << report.done << " of " << report.total;
    // The log heard every command; the file kept its earlier line.
    ASSERT_FALSE(heard_.lines.empty());
    EXPECT_EQ(0u, heard_.lines.front().find("Running command: ")) << heard_.lines.front();
    std::string expectedLog = "an earlier line\r\n";
    // The file must hold the same lines in the same order as the callback heard, each ended by CR
    // LF, after the line that was there before.
    for (const std::string& line : heard_.lines)
        expectedLog += line + "\r\n";
    EXPECT_EQ(expectedLog, ReadFileBytes(logFile));

    // Listed for gordon, the user Steam would pick, and for nobody else.
    const Rows rows = Installations();
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("hl1-crossfire-pack.7z", rows[0][COR_INSTALLATION_NAME]);
    EXPECT_EQ("hl", rows[0][COR_INSTALLATION_GAME]);
    // An archive of loose maps, with no mod folder of its own, is installed as a bundle.
    EXPECT_EQ(std::to_string(eMOD_TYPE_BUNDLE), rows[0][COR_INSTALLATION_MOD_TYPE]);
    EXPECT_EQ(HalfLifeFolder("hl1-crossfire-pack.7z"), rows[0][COR_INSTALLATION_FOLDER]);
    // The date depends on when the test runs, so just its length of 16 characters is checked.
    EXPECT_EQ(16u, rows[0][COR_INSTALLATION_DATE].size()) << rows[0][COR_INSTALLATION_DATE];
    EXPECT_EQ(rows, Installations("gordon"));
    EXPECT_EQ(Rows(), Installations("alyx"));
    CorList* one = nullptr;
    ASSERT_EQ(COR_OK, Dll().getInstallation(nullptr, "hl1-crossfire-pack.7z", &one));
    EXPECT_EQ(rows, ReadList(one, kInstallationColumns)) << "one installation, as the list gives it";
    // ReadList has freed the list that one points to, so null afterwards can come only from this
    // call having reset it.
    EXPECT_EQ(COR_NOT_INSTALLED, Dll().getInstallation("alyx", "hl1-crossfire-pack.7z", &one));
    EXPECT_EQ(nullptr, one);

    CorList* list = nullptr;
    ASSERT_EQ(COR_OK, Dll().listMaps(nullptr, "hl1-crossfire-pack.7z", &list));
    const Rows maps = ReadList(list, kMapColumns);
    ASSERT_EQ(2u, maps.size());
    EXPECT_EQ((std::vector<std::string>{"crossfire2.bsp", HalfLifeMaps() + "\\crossfire2.bsp", "", "0"}), maps[0]);
    EXPECT_EQ("crossfire3.bsp", maps[1][COR_MAP_NAME]);
    EXPECT_EQ("VBSP three", ReadFileBytes(maps[1][COR_MAP_PATH]));

    // Drops the reports of the install, so that the first entry below belongs to the uninstall.
    heard_ = Heard();
    EXPECT_EQ(COR_OK, Uninstall("hl1-crossfire-pack.7z"));
    // 0 of the files, then one report for each file removed.
    ASSERT_LE(3u, heard_.progress.size());
    // With n files there are n + 1 reports: three files give 0, 1, 2 and 3 of 3. So done equals
    // the index in the list, and total stays the same throughout.
    for (size_t i = 0; i < heard_.progress.size(); ++i) {
        EXPECT_EQ(COR_PHASE_REMOVING, heard_.progress[i].phase);
        EXPECT_EQ(static_cast<CorCount>(i), heard_.progress[i].done);
        EXPECT_EQ(static_cast<CorCount>(heard_.progress.size() - 1), heard_.progress[i].total);
    }
    EXPECT_FALSE(PathExists(maps[1][COR_MAP_PATH]));
    EXPECT_EQ(Rows(), Installations());
    // The records went with the first uninstall, so a second one finds nothing and says so, rather
    // than succeeding again.
    EXPECT_EQ(COR_NOT_INSTALLED, Uninstall("hl1-crossfire-pack.7z"));
    EXPECT_EQ(COR_NOT_INSTALLED, Dll().lastStatus(nullptr));
    EXPECT_EQ(COR_NOT_INSTALLED, Dll().listMaps(nullptr, "hl1-crossfire-pack.7z", &list));
    EXPECT_EQ(nullptr, list);
}

// The bytes of the two maps and of the liblist.gam the install wrote, as
// its manifest holds them; an installation without one has no size.
TEST_F(CApiTest, AnInstallationListsTheBytesItPlacedAndWrote)
{
    ASSERT_EQ(COR_OK, Install(Options(MakeMapPack("hl1-crossfire-pack.7z"))));
    const std::string liblist = ReadFileBytes(HalfLifeFolder("hl1-crossfire-pack.7z") + "\\liblist.gam");
    ASSERT_FALSE(liblist.empty());
    // The maps give 8 + 10 = 18 bytes. The size of liblist.gam is read from the disk, so the test
    // does not depend on what the install writes there.
    const std::string size = std::to_string(std::strlen("VBSP two") + std::strlen("VBSP three") + liblist.size());
    ASSERT_EQ(1u, Installations().size());
    EXPECT_EQ(size, Installations()[0][COR_INSTALLATION_SIZE]);
    CorList* one = nullptr;
    ASSERT_EQ(COR_OK, Dll().getInstallation(nullptr, "hl1-crossfire-pack.7z", &one));
    EXPECT_EQ(size, ReadList(one, kInstallationColumns).at(0).at(COR_INSTALLATION_SIZE));

    // An installation by an older version kept no manifest.
    std::string manifest;
    // Searches for the manifest, matching both the file's name and its folder's, so the test need
    // not know the levels between, such as the user's folder.
    for (const auto& item : std::filesystem::recursive_directory_iterator(TestRunFolder() + "\\appdata\\Corvan"))
        if (item.path().filename() == "Manifest.txt" && item.path().parent_path().filename() == "hl1-crossfire-pack.7z")
            manifest = item.path().string();
    ASSERT_TRUE(DeleteFileA(manifest.c_str())) << manifest;
    // The installation is still listed without its manifest. -1 stands for a size that is not
    // known, apart from a real size of 0.
    EXPECT_EQ("-1", Installations().at(0).at(COR_INSTALLATION_SIZE));
}

TEST_F(CApiTest, AnUninstallStoppedBeforeRemovalRemovesNothing)
{
    ASSERT_EQ(COR_OK, Install(Options(MakeMapPack("hl1-kept.7z"))));
    heard_ = Heard();
    // Set after the reset above, which puts stopAtPhase back to 0; the other way round, nothing
    // would be stopped.
    heard_.stopAtPhase = COR_PHASE_REMOVING;
    EXPECT_EQ(COR_CANCELLED, Uninstall("hl1-kept.7z"));
    // The single report is the one made before the first file is removed, so stopping there leaves
    // both the records and the files whole.
    EXPECT_EQ(1u, heard_.progress.size());
    EXPECT_EQ(std::vector<std::string>{"hl1-kept.7z"}, InstalledNames());
    EXPECT_TRUE(PathExists(HalfLifeMaps("hl1-kept.7z") + "\\crossfire2.bsp"));
}

// A pack two users installed: the first uninstall keeps its folder and says
// so as its subject; the last removes it and has nothing to say.
TEST_F(CApiTest, AnUninstallNamesWhatStaysForAnotherUser)
{
    const std::string archive = MakeMapPack("hl1-shared.7z");
    // Both installs use the same archive under the same name. The second user's succeeds, and from
    // then on two sets of records point to one folder.
    for (const char* user : {"gordon", "alyx"}) {
        CorInstallOptions options = Options(archive);
        options.user = user;
        ASSERT_EQ(COR_OK, Install(options)) << user << ": " << LastSubject();
    }
    const std::string folder = HalfLifeFolder("hl1-shared.7z");
    // The status is COR_OK although the folder stays: gordon's records are gone, and alyx still
    // needs the files. The subject carries the folder that was kept.
    EXPECT_EQ(COR_OK, Uninstall("hl1-shared.7z", "gordon"));
    char* subject = nullptr;
    EXPECT_EQ(COR_OK, Dll().lastStatus(&subject));
    ASSERT_NE(nullptr, subject);
    EXPECT_EQ(folder, std::string(subject));
    Dll().free(subject);
    EXPECT_TRUE(PathExists(folder + "\\maps\\crossfire2.bsp"));

    EXPECT_EQ(COR_OK, Uninstall("hl1-shared.7z", "alyx"));
    // subject still holds the address freed above, so the null expected next shows that lastStatus
    // sets the pointer when there is no subject as well.
    EXPECT_EQ(COR_OK, Dll().lastStatus(&subject));
    EXPECT_EQ(nullptr, subject);
    EXPECT_FALSE(PathExists(folder));
}

// ---- Cancelling an install ----

class CApiCancelTest : public CApiTest, public testing::WithParamInterface<int> {};

// Stopped before finishing, nothing is listed and nothing stays. Finishing
// has no safe point left: the install completes.
TEST_P(CApiCancelTest, StopsAtThePhase)
{
    const int phase = GetParam();
    const std::string archive = MakeMapPack("hl1-stopped.7z");
    heard_.stopAtPhase = phase;
    // int{} turns the enumerators into plain int, the type that the DLL's calls return and that is
    // compared below.
    const int expected = phase == COR_PHASE_FINISHING ? int{COR_OK} : int{COR_CANCELLED};
    EXPECT_EQ(expected, Install(Options(archive)));
    EXPECT_EQ(expected, Dll().lastStatus(nullptr));
    ASSERT_FALSE(heard_.progress.empty());
    // The last report heard is of the phase that was stopped, so the install asked nothing further
    // and went on to no later phase.
    EXPECT_EQ(phase, heard_.progress.back().phase) << "asked on after the stop";
    // A stopped install must take back what it had done so far: no record and no mod folder may
    // remain, even when the stop came while files were being placed.
    if (phase != COR_PHASE_FINISHING) {
        EXPECT_EQ(std::vector<std::string>(), InstalledNames());
        EXPECT_FALSE(PathExists(HalfLifeFolder("hl1-stopped.7z")));
        return;
    }
    EXPECT_EQ(std::vector<std::string>{"hl1-stopped.7z"}, InstalledNames());
    heard_ = Heard();
    EXPECT_EQ(COR_OK, Uninstall("hl1-stopped.7z"));
    EXPECT_EQ(std::vector<std::string>(), InstalledNames());
    EXPECT_FALSE(PathExists(HalfLifeFolder("hl1-stopped.7z")));
}

INSTANTIATE_TEST_SUITE_P(Phases, CApiCancelTest,
                         testing::Values(COR_PHASE_LISTING, COR_PHASE_EXTRACTING, COR_PHASE_PLACING,
                                         COR_PHASE_FINISHING));

// ---- Causes ----

struct CauseCase {
    // Forms the end of the test's name through ParamName.
    const char* name;
    const char* archive;   // made in the downloads folder unless it is "missing"
    const char* password;  // the archive is made with it; null: none
    const char* given;     // the password handed to CorInstall
    // Null for the default user, as are the other fields that a row does not need.
    const char* user;
    const char* game;
    int status;
};

// Each row breaks one thing. "crossfire.7z" has no prefix to tell the game by, while "swarm-"
// names a game that the sandbox does not have. A password alone leaves the file names readable, so
// the lack of it shows when files are extracted. "\xC3" is the first byte of a two-byte UTF-8
// character with its second missing.
const CauseCase kCauseCases[] = {
    {"no_prefix", "crossfire.7z", nullptr, nullptr, nullptr, nullptr, COR_UNKNOWN_GAME},
    {"unknown_game_named", "crossfire.7z", nullptr, nullptr, nullptr, "hl3", COR_UNKNOWN_GAME},
    {"game_not_installed", "swarm-crossfire.7z", nullptr, nullptr, nullptr, nullptr, COR_GAME_NOT_INSTALLED},
    {"no_such_file", "missing", nullptr, nullptr, nullptr, nullptr, COR_NO_SUCH_FILE},
    {"damaged", "hl1-damaged.7z", nullptr, nullptr, nullptr, nullptr, COR_ARCHIVE_DAMAGED},
    {"password_needed", "hl1-locked.7z", "Secret", nullptr, nullptr, nullptr, COR_PASSWORD_NEEDED},
    {"wrong_password", "hl1-locked.7z", "Secret", "Wrong", nullptr, nullptr, COR_WRONG_PASSWORD},
    {"user_no_folder_name", "hl1-x.7z", nullptr, nullptr, "a\\b", nullptr, COR_UNKNOWN_USER},
    {"user_not_in_code_page", "hl1-x.7z", nullptr, nullptr, "\xE5\x9C\xB0", nullptr, COR_NOT_IN_CODE_PAGE},
    {"invalid_utf8", "hl1-x.7z", nullptr, nullptr, "\xC3", nullptr, COR_NOT_IN_CODE_PAGE},
};

class CApiCauseTest : public CApiTest, public testing::WithParamInterface<CauseCase> {};

TEST_P(CApiCauseTest, InstallTellsTheCauseAndInstallsNothing)
{
    const CauseCase& c = GetParam();
    const std::string archive = downloads_ / c.archive;
    // Turns the row's password into 7zr's switch, "Secret" into "-pSecret", and gives no switch
    // when there is none. This must succeed first, or the install would fail for a reason other
    // than the row's.
    ASSERT_TRUE(MakeCauseArchive(c.archive, c.password ? std::string("-p") + c.password : ""));
    CorInstallOptions options = Options(archive);
    options.password = c.given;
    options.user = c.user;
    options.game = c.game;
    // Taken after the archive is made and just before the call, so a difference afterwards comes
    // from the install.
    const TreeSnapshot before = TakeTreeSnapshot(TestRunFolder() + "\\appdata");
    EXPECT_EQ(c.status, Install(options));
    EXPECT_EQ(c.status, Dll().lastStatus(nullptr));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeTreeSnapshot(TestRunFolder() + "\\appdata")));
    // "unknown status" is the text for a number without words of its own, so a status that was
    // added without a text is noticed here.
    EXPECT_STRNE("unknown status", Dll().statusText(c.status, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Causes, CApiCauseTest, testing::ValuesIn(kCauseCases),
                         [](const testing::TestParamInfo<CauseCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

TEST(CApiStatusText, EveryStatusOfTheFamilyHasWords)
{
    // Written out by hand, so a new status has to be added here or to a table whose test asks for
    // its text, as the cause tests do.
    for (int status : {COR_INCOMPLETE, COR_NOT_INSTALLED, COR_NO_SUCH_FILE, COR_NO_SUCH_MAP, COR_NOT_WRITTEN,
                       COR_NOT_IN_CODE_PAGE, COR_OPTIONS_TOO_SMALL, COR_DOWNLOAD_FAILED, COR_HTTP_ERROR,
                       COR_FAILED, COR_NOT_A_BACKUP, COR_BACKUP_OF_ANOTHER_USER, COR_RECORDS_NEWER,
                       COR_FILES_MISSING, COR_SHA256_MISMATCH, COR_ADDRESS_NAMES_NO_FILE})
        EXPECT_STRNE("unknown status", Dll().statusText(status, nullptr)) << status;
}

// ---- Options ----

// The options a caller hands in whose struct is size bytes long: its bytes
// up to size, and beyond them whatever its memory holds, here bytes that
// fault when read as a pointer.
template <typename Options>
class CallerOptions {
public:
    CallerOptions(const Options& options, size_t size)
    {
        // On x64 a pointer of eight 0xA5 bytes is no valid address, so a library that followed a
        // field beyond the given size would crash at once. Zeros would look like an unset field
        // and hide the mistake.
        std::memset(mBytes, 0xA5, sizeof mBytes);
        // Copies the smaller of the two sizes. For an 80-byte caller of a 104-byte struct, the
        // last 24 bytes stay 0xA5. For a size above the struct's, the whole struct is copied and
        // the filler follows it.
        std::memcpy(mBytes, &options, size < sizeof options ? size : sizeof options);
        // Written last and over the size in options, so the caller of this class need not set it,
        // and a size of 0 arrives as 0. This relies on size being the first field of each options
        // struct and a size_t.
        std::memcpy(mBytes, &size, sizeof size);
    }
    // Points into this object, so it is good for as long as the object lives. A temporary
    // CallerOptions lasts until the DLL call it is written in has ended.
    const Options* Get() const { return reinterpret_cast<const Options*>(mBytes); }

private:
    // Leaves room for eight pointers beyond the struct. The largest size the tests give goes four
    // pointers beyond, so the bytes it covers still lie in this array.
    alignas(Options) unsigned char mBytes[sizeof(Options) + 8 * sizeof(void*)];
};

// The structs' first versions, as callers built against the first header
// send them: ten, eight and five pointer-sized fields (80, 64 and 40 bytes
// on x64), whatever fields were appended since.
constexpr size_t kPointer = sizeof(void*);
// Fixed at what the first header had. Appending a field must not change these numbers, or the
// tests would no longer stand for callers built long ago.
constexpr size_t kFirstInstallOptionsSize = 10 * kPointer;
constexpr size_t kFirstInstallationOptionsSize = 8 * kPointer;
constexpr size_t kFirstDownloadOptionsSize = 5 * kPointer;

// Eight slots are 64 bytes, which is also today's size of CorBackupOptions, so this struct has no
// later fields to step through yet.
constexpr size_t kFirstBackupOptionsSize = 8 * kPointer;

enum class OptionsStruct { kInstall, kInstallation, kDownload, kBackup };

struct OptionsSizeCase {
    // A std::string, since the name is put together from a prefix and a size.
    std::string name;
    OptionsStruct which;
    size_t size;
    bool taken; // else COR_OPTIONS_TOO_SMALL
};

// Every size that matters for a struct whose first version has first bytes
// and today's has today bytes.
void AddSizeCases(std::vector<OptionsSizeCase>& cases, const char* name, OptionsStruct which, size_t first,
                  size_t today)
{
    // For install, first is 80 and today 104. That refuses 0, 79, 76, 84, 92, 100 and 108, and
    // takes 80, 88, 96, 104 and 136. A size is taken if it is at least the first version's and
    // ends between two fields.
    const std::string prefix = std::string(name) + "_";
    cases.push_back({prefix + "zero", which, 0, false});
    cases.push_back({prefix + "one_short_of_the_first_version", which, first - 1, false});
    cases.push_back({prefix + "inside_the_first_versions_last_pointer", which, first - kPointer / 2, false});
    cases.push_back({prefix + "first_version", which, first, true});
    // Steps through the ends of the fields added since the first version. Half a pointer before
    // each end lies inside the field and is refused. The end itself is taken as the size of a
    // version in between. When first equals today, the loop does not run.
    for (size_t end = first + kPointer; end <= today; end += kPointer) {
        cases.push_back({prefix + "inside_a_later_field_" + std::to_string(end), which, end - kPointer / 2, false});
        // The end of the last field is left to the "today" case below, which would otherwise be
        // the same case under a second name.
        if (end < today)
            cases.push_back({prefix + "through_a_later_field_" + std::to_string(end), which, end, true});
    }
    cases.push_back({prefix + "today", which, today, true});
    cases.push_back({prefix + "inside_a_newer_field", which, today + kPointer / 2, false});
    // A struct of a newer header, four whole fields longer, is taken, and the filler in those
    // fields must not be read.
    cases.push_back({prefix + "newer_with_garbage_beyond", which, today + 4 * kPointer, true});
}

// GoogleTest finds this by the type's namespace and prints the text when a case fails. Without it,
// the message would show the struct's raw bytes.
void PrintTo(const OptionsSizeCase& c, std::ostream* out)
{
    *out << c.name << " (" << c.size << " bytes)";
}

std::vector<OptionsSizeCase> OptionsSizeCases()
{
    std::vector<OptionsSizeCase> cases;
    AddSizeCases(cases, "install", OptionsStruct::kInstall, kFirstInstallOptionsSize, sizeof(CorInstallOptions));
    AddSizeCases(cases, "installation", OptionsStruct::kInstallation, kFirstInstallationOptionsSize,
                 sizeof(CorInstallationOptions));
    AddSizeCases(cases, "download", OptionsStruct::kDownload, kFirstDownloadOptionsSize, sizeof(CorDownloadOptions));
    AddSizeCases(cases, "backup", OptionsStruct::kBackup, kFirstBackupOptionsSize, sizeof(CorBackupOptions));
    return cases;
}

class CApiOptionsSizeTest : public CApiTest, public testing::WithParamInterface<OptionsSizeCase> {
protected:
    // The call's own answer to options it takes: no such archive, no such
    // installation, an HTTP error.
    int Call(const OptionsSizeCase& c, int& ownAnswer)
    {
        // Each call is given something that does not exist, so options that are taken end in a
        // known refusal. That answer differs from COR_OPTIONS_TOO_SMALL, which tells the two
        // outcomes apart without a whole install or download for each size.
        switch (c.which) {
        case OptionsStruct::kInstall: {
            const std::string none = downloads_ / "hl1-none.7z";
            CorInstallOptions options = Options(none);
            ownAnswer = COR_NO_SUCH_FILE;
            return Dll().install(CallerOptions<CorInstallOptions>(options, c.size).Get(), nullptr);
        }
        case OptionsStruct::kInstallation: {
            CorInstallationOptions options = Installation("hl1-none.7z");
            ownAnswer = COR_NOT_INSTALLED;
            // The out pointer must be given: without one, verify answers COR_MISSING_ARGUMENT and
            // not what is expected here.
            CorList* problems = nullptr;
            return Dll().verify(CallerOptions<CorInstallationOptions>(options, c.size).Get(), &problems);
        }
        case OptionsStruct::kDownload: {
            const std::string url = server_.Url("/none");
            const std::string path = downloads_ / "none.7z";
            // The size is left at 0 here, because CallerOptions writes the one under test over it.
            CorDownloadOptions options = {};
            options.url = url.c_str();
            options.path = path.c_str();
            ownAnswer = COR_HTTP_ERROR;
            return Dll().download(CallerOptions<CorDownloadOptions>(options, c.size).Get());
        }
        case OptionsStruct::kBackup: {
            const std::string folder = downloads_ / "no folder";
            CorBackupOptions options = {};
            options.folder = folder.c_str();
            ownAnswer = COR_NOT_WRITTEN;
            return Dll().backupWithOptions(CallerOptions<CorBackupOptions>(options, c.size).Get());
        }
        }
        return COR_FAILED;
    }

    LoopbackHttpServer server_;
};

// A size below the first version, or one that ends inside a field, is no
// struct of any version: reading it would take half a pointer.
TEST_P(CApiOptionsSizeTest, TakesTheSizesOfEveryVersionAndNoOther)
{
    const OptionsSizeCase& c = GetParam();
    int ownAnswer = COR_OK;
    const int status = Call(c, ownAnswer);
    // For install, 80 bytes must give COR_NO_SUCH_FILE, the answer of a call that has read the
    // archive field, while 84 must be refused for the size itself.
    EXPECT_EQ(c.taken ? ownAnswer : int{COR_OPTIONS_TOO_SMALL}, status);
    EXPECT_EQ(status, Dll().lastStatus(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CApiOptionsSizeTest, testing::ValuesIn(OptionsSizeCases()),
                         [](const testing::TestParamInfo<OptionsSizeCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

TEST_F(CApiTest, NoOptionsAreAMissingArgument)
{
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().install(nullptr, nullptr));
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().uninstall(nullptr));
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().download(nullptr));
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().installMap(nullptr, nullptr));
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().cleanupWithOptions(nullptr));
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().backupWithOptions(nullptr));
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().restoreWithOptions(nullptr, nullptr));
}

// A caller built against the first header and one built against a newer
// one than the library's both do the whole work; what lies beyond the size
// each gives is never read (here it would fault as a pointer).
TEST_F(CApiTest, OlderAndNewerCallersStructsDoTheWholeWork)
{
    const std::string archive = MakeMapPack("hl1-newer.7z");
    CorInstallOptions install = Options(archive);
    char* name = nullptr;
    // A size 32 bytes above today's: the install does its whole work and leaves the unknown fields
    // alone, which hold the filler.
    ASSERT_EQ(COR_OK, Dll().install(CallerOptions<CorInstallOptions>(install, sizeof install + 4 * kPointer).Get(),
                                    &name))
        << LastSubject();
    EXPECT_STREQ("hl1-newer.7z", name);
    Dll().free(name);
    const std::string older = MakeMapPack("hl1-older.7z");
    // The same struct is used again with another archive. The string is a named variable because
    // install keeps just the pointer to its characters.
    install.archive = older.c_str();
    ASSERT_EQ(COR_OK, Dll().install(CallerOptions<CorInstallOptions>(install, kFirstInstallOptionsSize).Get(), nullptr));

    // -1 is no count that a check could give, so it shows whether the DLL wrote to it.
    CorCount checked = -1;
    CorInstallationOptions installation = Installation("hl1-older.7z", "crossfire3");
    installation.checked = &checked;
    CorList* problems = nullptr;
    // The struct does set checked and map, but the given size ends before them. The call must act
    // as if they did not exist, although the size it is told is the sole sign of that.
    ASSERT_EQ(COR_OK, Dll().verify(CallerOptions<CorInstallationOptions>(installation, kFirstInstallationOptionsSize).Get(),
                                   &problems));
    EXPECT_EQ(0, Dll().listCount(problems));
    Dll().freeList(problems);
    EXPECT_EQ(-1, checked) << "written through a field beyond the caller's struct";
    // The same struct with its full size is the counterpart: now checked is written, so the -1
    // before came from the size and not from a field that has no effect.
    ASSERT_EQ(COR_OK, Dll().verify(CallerOptions<CorInstallationOptions>(installation, sizeof installation).Get(),
                                   &problems));
    Dll().freeList(problems);
    EXPECT_LT(0, checked);
    // The first version has no map: the bundle starts its first one.
    ASSERT_EQ(COR_OK, Dll().play(CallerOptions<CorInstallationOptions>(installation, kFirstInstallationOptionsSize).Get()))
        << LastSubject();
    // Steam's command line shows which map was started. The struct names crossfire3, so crossfire2
    // proves that the map field was not read.
    const std::vector<std::string> lines = SteamLines(true);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find(" +map \"crossfire2\"")) << lines[0];
    for (const char* installed : {"hl1-newer.7z", "hl1-older.7z"}) {
        installation = Installation(installed);
        EXPECT_EQ(COR_OK, Dll().uninstall(
                              CallerOptions<CorInstallationOptions>(installation, sizeof installation + 4 * kPointer).Get()));
    }
    EXPECT_EQ(std::vector<std::string>(), InstalledNames());

    LoopbackHttpServer server;
    HttpResource resource;
    resource.path = "/hl1-map.7z";
    resource.size = 3000;
    server.Serve(resource);
    const std::string url = server.Url(resource.path);
    // The sizes are 40 and 96 bytes: the first five fields, and four more than today's. The size
    // is part of the file name, so the second download cannot pass on the file left by the first.
    for (const size_t size : {kFirstDownloadOptionsSize, sizeof(CorDownloadOptions) + 4 * kPointer}) {
        const std::string path = downloads_ / ("fetched-" + std::to_string(size) + ".7z");
        CorDownloadOptions download = {};
        download.url = url.c_str();
        download.path = path.c_str();
        EXPECT_EQ(COR_OK, Dll().download(CallerOptions<CorDownloadOptions>(download, size).Get())) << size;
        EXPECT_EQ(resource.Body(), ReadFileBytes(path)) << size;
    }
}

// ---- Names in UTF-8 ----

TEST_F(CApiTest, AnArchiveNameTheCodePageHoldsInstalls)
{
    const std::string made = MakeMapPack("made.7z");
    // Cuts the seven characters of "made.7z" from the path and puts the real name in their place.
    // Widening the rest byte by byte is right for ASCII alone, so the scratch folder's path must
    // be plain ASCII.
    const std::wstring wide = std::wstring(made.begin(), made.end() - 7) + L"hl1-caf\u00E9.7z";
    ASSERT_TRUE(MoveFileW(std::wstring(made.begin(), made.end()).c_str(), wide.c_str()));
    const std::string utf8 = downloads_ / "hl1-caf\xC3\xA9.7z";
    std::string installed;
    ASSERT_EQ(COR_OK, Install(Options(utf8), &installed)) << LastSubject();
    EXPECT_EQ("hl1-caf\xC3\xA9.7z", installed);
    EXPECT_EQ(std::vector<std::string>{"hl1-caf\xC3\xA9.7z"}, InstalledNames());
    EXPECT_EQ(COR_OK, Uninstall("hl1-caf\xC3\xA9.7z"));
    EXPECT_EQ(std::vector<std::string>(), InstalledNames());
}

// A cause found below the second family names its subject in UTF-8 too.
TEST_F(CApiTest, TheSubjectOfACauseFromTheInstallIsUtf8)
{
    const std::wstring name = L"hl1-caf\u00E9.7z";
    const std::string made = MakeMapPack("made.7z");
    ASSERT_TRUE(MoveFileW(std::wstring(made.begin(), made.end()).c_str(),
                          (std::wstring(downloads_.Path().begin(), downloads_.Path().end()) + L"\\" + name).c_str()));
    const std::string other = downloads_ / "other\\made.7z";
    // The second archive has the same name but other content, in a folder of its own. An install
    // of it would have to mix with the first under one name, and so is refused with
    // COR_NAME_TAKEN.
    ASSERT_EQ(0, MakeFixtureArchive(other, "7zr", {FixtureFile("crossfire4.bsp", "VBSP four, another size")}));
    ASSERT_TRUE(MoveFileW(std::wstring(other.begin(), other.end()).c_str(),
                          (std::wstring(downloads_.Path().begin(), downloads_.Path().end()) + L"\\other\\" + name)
                              .c_str()));
    ASSERT_EQ(COR_OK, Install(Options(downloads_ / "hl1-caf\xC3\xA9.7z"))) << LastSubject();

    EXPECT_EQ(COR_NAME_TAKEN, Install(Options(downloads_ / "other\\hl1-caf\xC3\xA9.7z")));
    EXPECT_EQ("hl1-caf\xC3\xA9.7z", LastSubject());
}

TEST_F(CApiTest, TheSubjectOfAnUninstallThatLeftFilesIsUtf8)
{
    const std::string made = MakeMapPack("made.7z");
    ASSERT_TRUE(MoveFileW(std::wstring(made.begin(), made.end()).c_str(),
                          (std::wstring(downloads_.Path().begin(), downloads_.Path().end()) + L"\\hl1-caf\u00E9.7z")
                              .c_str()));
    ASSERT_EQ(COR_OK, Install(Options(downloads_ / "hl1-caf\xC3\xA9.7z"))) << LastSubject();
    const std::string map = HalfLifeMaps("hl1-caf\xE9.7z") + "\\crossfire2.bsp";
    // The handle shares reading but not deleting, so Windows refuses to delete the map while it is
    // open. This makes the uninstall leave a file behind.
    const HANDLE held = CreateFileA(map.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held) << map;

    EXPECT_EQ(COR_INCOMPLETE, Uninstall("hl1-caf\xC3\xA9.7z"));
    // Read before the second uninstall below, whose own status would replace it.
    const std::string subject = LastSubject();
    CloseHandle(held);
    EXPECT_NE(std::string::npos, subject.find("hl1-caf\xC3\xA9.7z")) << subject;
    // E9 on its own would be the name in code page bytes. The check above could pass if both forms
    // stood in the subject, so this one rules out the second.
    EXPECT_EQ(std::string::npos, subject.find("hl1-caf\xE9.7z")) << subject;
    // With the handle closed the same call succeeds, so the incomplete uninstall must have kept
    // the records that a second try needs.
    EXPECT_EQ(COR_OK, Uninstall("hl1-caf\xC3\xA9.7z"));
}

struct UnholdableNameCase {
    const char* name;
    const wchar_t* wide; // the archive's name
    const char* utf8;    // the same in UTF-8
    // Made so that a lossy conversion of the name would find a real file and install it, rather
    // than fail by chance with no such file.
    const char* lookalike; // another archive beside it that a best fit of the name would name; null: none
};

// Code page 1252 (Wine's) has no place for either name: "\u5730" has no
// fit at all, "\u0142" the best fit "l", which names another archive.
const UnholdableNameCase kUnholdableNameCases[] = {
    {"no_fit", L"hl1-\u5730\u56FE.7z", "hl1-\xE5\x9C\xB0\xE5\x9B\xBE.7z", nullptr},
    {"best_fit_names_another_archive", L"hl1-\u0142odz.7z", "hl1-\xC5\x82odz.7z", "hl1-lodz.7z"},
};

void PrintTo(const UnholdableNameCase& c, std::ostream* out)
{
    *out << c.name;
}

class CApiUnholdableNameTest : public CApiTest, public testing::WithParamInterface<UnholdableNameCase> {};

TEST_P(CApiUnholdableNameTest, AnArchiveNameTheCodePageCannotHoldWritesNothing)
{
    const UnholdableNameCase& c = GetParam();
    BOOL lost = FALSE;
    char ansi[16];
    // Asks the system whether its code page can hold the name, with best fits turned off. If no
    // character was lost, the refusal under test cannot occur, and the case is skipped. The 16
    // bytes are enough for the longer name of the table, eleven characters and the closing zero.
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, c.wide, -1, ansi, sizeof ansi, nullptr, &lost) > 0 && !lost)
        GTEST_SKIP() << "code page " << GetACP() << " holds " << c.utf8;
    const std::string made = MakeMapPack("made.7z");
    const std::wstring wide = std::wstring(made.begin(), made.end() - 7) + c.wide;
    ASSERT_TRUE(MoveFileW(std::wstring(made.begin(), made.end()).c_str(), wide.c_str()));
    if (c.lookalike)
        MakeMapPack(c.lookalike);
    const std::string utf8 = downloads_ / c.utf8;
    // Taken after both archives are in place and covering the whole drive, so a file written
    // anywhere on it would show and not just one in the game's folder.
    const TreeSnapshot before = TakeDriveSnapshot();
    EXPECT_EQ(COR_NOT_IN_CODE_PAGE, Install(Options(utf8)));
    EXPECT_EQ(COR_NOT_IN_CODE_PAGE, Dll().lastStatus(nullptr));
    // The subject is the whole path as the caller gave it. A form converted to the code page would
    // have lost the characters that caused the refusal.
    EXPECT_EQ(utf8, LastSubject());
    EXPECT_EQ(std::vector<std::string>(), InstalledNames());
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeDriveSnapshot()));
    // No report at all: the name is refused before the first phase begins.
    EXPECT_TRUE(heard_.progress.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, CApiUnholdableNameTest, testing::ValuesIn(kUnholdableNameCases),
                         [](const testing::TestParamInfo<UnholdableNameCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

// What a call hands back names things as the caller wrote them, in UTF-8,
// never in the code page the library converted them to.
TEST_F(CApiTest, AnUnknownGameIsNamedInUtf8)
{
    const std::string archive = MakeMapPack("crossfire.7z");
    CorInstallOptions options = Options(archive);
    options.game = "jeu-caf\xC3\xA9";
    EXPECT_EQ(COR_UNKNOWN_GAME, Install(options));
    EXPECT_EQ("jeu-caf\xC3\xA9", LastSubject());
    EXPECT_EQ(std::vector<std::string>(), InstalledNames());
}

// ---- An archive named for another game ----

TEST_F(CApiTest, AGameNamedForAnUnprefixedArchiveInstallsUnderThePrefixedNameWithoutACopy)
{
    const std::string archive = MakeMapPack("crossfire.7z");
    // Two snapshots, of the temporary folder and of the downloads, so that neither a renamed copy
    // nor a changed original goes unnoticed.
    const TreeSnapshot temp = TakeTreeSnapshot(TestRunFolder() + "\\temp");
    const TreeSnapshot downloads = TakeTreeSnapshot(downloads_.Path());
    CorInstallOptions options = Options(archive);
    options.game = "hl";
    std::string installed;
    ASSERT_EQ(COR_OK, Install(options, &installed)) << LastSubject();
    // The game "hl" has the prefix "hl1-", which is put before the archive's name to make the
    // installation's. The archive itself keeps its name on disk.
    EXPECT_EQ("hl1-crossfire.7z", installed);
    EXPECT_EQ(std::vector<std::string>{"hl1-crossfire.7z"}, InstalledNames());
    EXPECT_TRUE(PathExists(HalfLifeMaps("hl1-crossfire.7z") + "\\crossfire3.bsp"));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(temp, TakeTreeSnapshot(TestRunFolder() + "\\temp")));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(downloads, TakeTreeSnapshot(downloads_.Path())));

    // A name that already carries the game's prefix stays as it is.
    const std::string prefixed = MakeMapPack("hl1-own.7z");
    options.archive = prefixed.c_str();
    ASSERT_EQ(COR_OK, Install(options, &installed));
    // The prefix is not added a second time: the result is not "hl1-hl1-own.7z", although the game
    // is still named.
    EXPECT_EQ("hl1-own.7z", installed);
}

// ---- Plays, ratings and starting ----

struct MapRecordCase {
    const char* name;
    const char* user;
    const char* installed;
    const char* map;
    int rating;
    // What setRating returns. The status expected of setPlayed follows from this and from the
    // rating.
    int status;
    const char* subject;
};

// "crossfire" begins both map names but is neither, so names must match whole; case and the ending
// ".bsp" do not count. The records also hold an entry for the mod folder, which must not be rated
// as a map. 256 and -1 lie just outside the range of 0 to 255.
const MapRecordCase kMapRecordCases[] = {
    {"rated", nullptr, "hl1-crossfire-pack.7z", "crossfire3", 200, COR_OK, ""},
    {"any_case_with_ending", "gordon", "hl1-crossfire-pack.7z", "CROSSFIRE3.BSP", 200, COR_OK, ""},
    {"no_such_map", nullptr, "hl1-crossfire-pack.7z", "crossfire", 200, COR_NO_SUCH_MAP, "crossfire"},
    {"folder_record_is_no_map", nullptr, "hl1-crossfire-pack.7z", "hl1-crossfire-pack.7z", 200, COR_NO_SUCH_MAP,
     "hl1-crossfire-pack.7z"},
    {"not_installed", nullptr, "hl1-none.7z", "crossfire3", 200, COR_NOT_INSTALLED, "hl1-none.7z"},
    {"another_users", "alyx", "hl1-crossfire-pack.7z", "crossfire3", 200, COR_NOT_INSTALLED,
     "hl1-crossfire-pack.7z"},
    {"rating_too_high", nullptr, "hl1-crossfire-pack.7z", "crossfire3", 256, COR_MISSING_ARGUMENT, "rating"},
    {"rating_negative", nullptr, "hl1-crossfire-pack.7z", "crossfire3", -1, COR_MISSING_ARGUMENT, "rating"},
    {"no_map", nullptr, "hl1-crossfire-pack.7z", nullptr, 200, COR_MISSING_ARGUMENT, ""},
    {"no_installation", nullptr, nullptr, "crossfire3", 200, COR_MISSING_ARGUMENT, ""},
};

class CApiMapRecordTest : public CApiTest, public testing::WithParamInterface<MapRecordCase> {};

// A play and a rating reach the map's record and no other; a refused one
// changes nothing.
TEST_P(CApiMapRecordTest, RecordsAPlayAndARatingOrChangesNothing)
{
    const MapRecordCase& c = GetParam();
    ASSERT_EQ(COR_OK, Install(Options(MakeMapPack("hl1-crossfire-pack.7z"))));
    const Rows before = Maps("hl1-crossfire-pack.7z");
    const int rated = Dll().setRating(c.user, c.installed, c.map, c.rating);
    EXPECT_EQ(c.status, rated);
    EXPECT_EQ(c.status, Dll().lastStatus(nullptr));
    EXPECT_EQ(c.subject, LastSubject());
    // A rating out of range is refused before the map is looked at.
    const int played = c.rating == 200 ? c.status : int{COR_OK};
    EXPECT_EQ(played, Dll().setPlayed(c.user, c.installed, c.map));
    const Rows after = Maps("hl1-crossfire-pack.7z");
    if (c.status != COR_OK) {
        // Only the play of an out-of-range rating's case was recorded.
        if (played != COR_OK) {
            // Compared when both calls were refused. If the play went through, its date has
            // rightly changed the record.
            EXPECT_EQ(before, after);
        }
        return;
    }
    ASSERT_EQ(2u, after.size());
    // The pack has two maps and the rows name the second, so the first must be untouched by both
    // calls.
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ("200", after[1][COR_MAP_RATING]);
    EXPECT_EQ(16u, after[1][COR_MAP_PLAYED].size()) << after[1][COR_MAP_PLAYED];
}

INSTANTIATE_TEST_SUITE_P(Cases, CApiMapRecordTest, testing::ValuesIn(kMapRecordCases),
                         [](const testing::TestParamInfo<MapRecordCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

TEST_F(CApiTest, ARecordFileThatCannotBeRewrittenStaysAsItWas)
{
    ASSERT_EQ(COR_OK, Install(Options(MakeMapPack("hl1-crossfire-pack.7z"))));
    const std::string records = TestRunFolder() + "\\appdata\\Corvan\\Installed\\gordon\\hl1-crossfire-pack.7z";
    const std::string before = ReadFileBytes(records + "\\Files");
    ASSERT_NE("", before);
    // A folder where the new content would be written makes the write fail.
    CreateFolder(records + "\\Files.new");
    EXPECT_EQ(COR_NOT_WRITTEN, Dll().setRating(nullptr, "hl1-crossfire-pack.7z", "crossfire2", 9));
    EXPECT_EQ(COR_NOT_WRITTEN, Dll().setPlayed(nullptr, "hl1-crossfire-pack.7z", "crossfire2"));
    // Compared byte by byte, so a half-written or reordered file would be noticed even if it still
    // listed the same maps.
    EXPECT_EQ(before, ReadFileBytes(records + "\\Files"));
}

TEST_F(CApiTest, PlayHandsSteamTheInstallationAndTheMapAsked)
{
    ASSERT_EQ(COR_OK, Install(Options(MakeMapPack("hl1-crossfire-pack.7z"))));
    // The command line begins with the path of Steam's program in lower case and in quotes, which
    // is why the expected text is made the same way.
    const std::string steam = "\"" + Lower(steam_.SteamExe()) + "\"";
    // Neither the case nor the ending matches the record, and Steam must still be given
    // "crossfire3", the name as it was installed without its ending.
    CorInstallationOptions options = Installation("hl1-crossfire-pack.7z", "CrossFire3.bsp");
    ASSERT_EQ(COR_OK, Dll().play(&options)) << LastSubject();
    std::vector<std::string> lines = SteamLines(true);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find(steam + " -applaunch 70 -game ")) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(" +map \"crossfire3\"")) << lines[0];

    // A GoldSrc bundle without a map starts its first one; an older caller's
    // struct has no map field, and what lies beyond its size is not read.
    options = Installation("hl1-crossfire-pack.7z", "no such map");
    // The size ends just before map, so the name set above lies outside the struct. If it were
    // read, the call would fail with COR_NO_SUCH_MAP.
    options.size = offsetof(CorInstallationOptions, map);
    ASSERT_EQ(COR_OK, Dll().play(&options));
    // On success the subject names the map that was started, which a caller who gave none could
    // not know otherwise.
    EXPECT_EQ("crossfire2", LastSubject()) << "the map started";
    lines = SteamLines(true);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find(" +map \"crossfire2\"")) << lines[0];

    options = Installation("hl1-crossfire-pack.7z", "crossfire9");
    EXPECT_EQ(COR_NO_SUCH_MAP, Dll().play(&options));
    EXPECT_EQ("crossfire9", LastSubject());
    options = Installation("hl1-none.7z");
    EXPECT_EQ(COR_NOT_INSTALLED, Dll().play(&options));
    options = Installation(nullptr);
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().play(&options));
    // One byte less ends inside a field, so the same struct is now refused for its size before the
    // missing installation is looked at.
    options.size = offsetof(CorInstallationOptions, map) - 1;
    EXPECT_EQ(COR_OPTIONS_TOO_SMALL, Dll().play(&options));

    // Steam is asked for only once the installation and map are known.
    steam_.UnregisterSteam();
    // The user is named here: with Steam gone, the default one could not be worked out from it,
    // and the call would fail before reaching the point under test.
    options = Installation("hl1-crossfire-pack.7z");
    options.user = "gordon";
    EXPECT_EQ(COR_NO_STEAM, Dll().play(&options));
    steam_.RegisterSteam();
    // Covers all the refused calls since the last look at the log: none of them may have started
    // Steam.
    EXPECT_EQ(std::vector<std::string>(), SteamLines(false));
}

// Written as an earlier release recorded a map pack: no archive installs as one.
TEST_F(CApiTest, PlayWithoutAMapStartsTheFirstMapOfAPack)
{
    const std::string maps = SteamSandbox::GameFolder(steam_.Root(), "Half-Life 2") + "\\hl2\\maps";
    const std::string records = TestRunFolder() + "\\appdata\\Corvan\\Installed\\gordon\\hl2-duel-maps.7z";
    // An empty file whose name tells the game and the kind of installation. Together with Files
    // below it makes up the records, written by hand here.
    WriteTextFile(records + "\\Corvan\\hl2.map_pack", "");
    std::string lines;
    // Five lines for each path: the path, a played date of 16 blanks, the rating 0 and two empty
    // lines. The first entry is the maps folder itself, which is no map and must be passed over
    // when the first one is chosen.
    for (const std::string& path : {maps, maps + "\\duel_alpha.bsp", maps + "\\duel_omega.bsp"})
        lines += path + "\r\n                \r\n0\r\n\r\n\r\n";
    WriteTextFile(records + "\\Files", lines);

    CorInstallationOptions options = Installation("hl2-duel-maps.7z");
    ASSERT_EQ(COR_OK, Dll().play(&options)) << LastSubject();
    const std::vector<std::string> started = SteamLines(true);
    ASSERT_EQ(1u, started.size());
    // A pack lies in the game's own maps folder, so Steam gets the app id and the map, with no
    // -game between them.
    EXPECT_NE(std::string::npos, started[0].find("-applaunch 220 +map \"duel_alpha\"")) << started[0];

    // A pack whose records hold no map has none to start.
    WriteTextFile(records + "\\Files", maps + "\r\n                \r\n0\r\n\r\n\r\n");
    EXPECT_EQ(COR_NO_SUCH_MAP, Dll().play(&options));
}

// Blue Shift loads installations only from a pak file that starting builds
// in its content folder; the clean-up takes it away again.
TEST_F(CApiTest, CleanupRemovesThePakFileThatPlayBuilt)
{
    const std::string pack = downloads_ / "bs-pack.7z";
    // Blue Shift has a prefix of its own, "bs-", and its content lies in the bshift folder of a
    // Half-Life folder, here in the third library.
    ASSERT_EQ(0, MakeFixtureArchive(pack, "7zr", {FixtureFile("maps\\ba_a.bsp", "VBSP a")}));
    ASSERT_EQ(COR_OK, Install(Options(pack))) << LastSubject() << "\n" << testing::PrintToString(heard_.lines);
    const std::string content = SteamSandbox::GameFolder(steam_.ThirdLibrary(), "Half-Life") + "\\bshift";
    CorInstallationOptions options = Installation("bs-pack.7z", "ba_a");
    ASSERT_EQ(COR_OK, Dll().play(&options)) << LastSubject();
    // Without this the check after the clean-up would pass even if play had built nothing.
    ASSERT_TRUE(PathExists(content + "\\pak0.pak"));

    EXPECT_EQ(COR_OK, Dll().cleanup("bs-pack.7z"));
    EXPECT_FALSE(PathExists(content + "\\pak0.pak"));
    // A second clean-up has nothing left to remove and succeeds all the same, so a caller may run
    // it without asking first.
    EXPECT_EQ(COR_OK, Dll().cleanup("bs-pack.7z"));
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().cleanup(nullptr));
    EXPECT_EQ(COR_NOT_IN_CODE_PAGE, Dll().cleanup("bs-\xE5\x9C\xB0.7z"));
}

// ---- Verify ----

// New bytes of the same size, with the file's last-write time put back:
// what a tool that keeps times leaves.
void RewriteKeepingTime(const std::string& path, const std::string& bytes)
{
    // Keeps the old times before the file is written, since writing sets a new one. The caller
    // must give as many bytes as the file has; the length is not checked here.
    WIN32_FILE_ATTRIBUTE_DATA before;
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &before));
    WriteTextFile(path, bytes);
    const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    // The two nulls leave the times of creation and last access as they are. FILE_WRITE_ATTRIBUTES
    // is all the access that setting a time needs.
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &before.ftLastWriteTime));
    CloseHandle(file);
}

TEST_F(CApiTest, VerifyListsPlacedFilesDeletedOrChanged)
{
    ASSERT_EQ(COR_OK, Install(Options(MakeMapPack("hl1-crossfire-pack.7z"))));
    CorInstallationOptions options = Installation("hl1-crossfire-pack.7z");
    CorList* list = nullptr;
    ASSERT_EQ(COR_OK, Dll().verify(&options, &list));
    EXPECT_EQ(Rows(), ReadList(list, kProblemColumns));
    CorCount checked = -1;
    options.checked = &checked;

    const std::string deleted = HalfLifeMaps() + "\\crossfire2.bsp";
    const std::string changed = HalfLifeMaps() + "\\crossfire3.bsp";
    ASSERT_TRUE(DeleteFileA(deleted.c_str()));
    // "VBSP THREE" has ten bytes like "VBSP three" and keeps the time, so neither size nor date
    // gives the change away. It can be found only from the content.
    RewriteKeepingTime(changed, "VBSP THREE");
    ASSERT_EQ(COR_OK, Dll().verify(&options, &list));
    EXPECT_EQ((Rows{{deleted, "missing"}, {changed, "changed"}}), ReadList(list, kProblemColumns));
    EXPECT_EQ(3, checked) << "the problems are counted among the files checked, with the generated liblist.gam";

    options = Installation("hl1-none.7z");
    // Shows that a failing verify clears the caller's pointer, so there is nothing to free after
    // it.
    list = reinterpret_cast<CorList*>(1);
    EXPECT_EQ(COR_NOT_INSTALLED, Dll().verify(&options, &list));
    EXPECT_EQ(nullptr, list);
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().verify(&options, nullptr));
}

TEST_F(CApiTest, VerifyReportsEachFileCheckedAndStopsWhenAsked)
{
    ASSERT_EQ(COR_OK, Install(Options(MakeMapPack("hl1-crossfire-pack.7z"))));
    CorInstallationOptions options = Installation("hl1-crossfire-pack.7z");
    options.progress = Heard::OnProgress;
    options.context = &heard_;
    // The install above reported to the same Heard, and the count below must not include its
    // reports.
    heard_ = Heard();
    CorList* list = nullptr;
    ASSERT_EQ(COR_OK, Dll().verify(&options, &list));
    Dll().freeList(list);
    // 0 of the three files (two maps and liblist.gam), then one report for each.
    ASSERT_EQ(4u, heard_.progress.size());
    for (size_t i = 0; i < heard_.progress.size(); ++i) {
        EXPECT_EQ(COR_PHASE_VERIFYING, heard_.progress[i].phase);
        EXPECT_EQ(static_cast<CorCount>(i), heard_.progress[i].done);
        EXPECT_EQ(3, heard_.progress[i].total);
    }

    heard_ = Heard();
    heard_.stopAtPhase = COR_PHASE_VERIFYING;
    CorCount checked = -1;
    options.checked = &checked;
    list = reinterpret_cast<CorList*>(1);
    // Stopped at the report of 0 files, before any was checked. The caller then gets neither a
    // list nor a count that could be taken for a finished check.
    EXPECT_EQ(COR_CANCELLED, Dll().verify(&options, &list));
    EXPECT_EQ(nullptr, list);
    EXPECT_EQ(1u, heard_.progress.size()) << "asked on after the stop";
    EXPECT_EQ(-1, checked) << "a stopped check counts nothing";
    EXPECT_EQ(std::vector<std::string>{"hl1-crossfire-pack.7z"}, InstalledNames());
}

// ---- Inspect ----

TEST_F(CApiTest, InspectTellsWhatAnInstallWouldDoAndWritesNothing)
{
    const std::string archive = MakeMapPack("crossfire-pack.7z");
    CorInstallOptions options = Options(archive);
    options.game = "hl";
    // Taken over the whole drive before the call, so a scratch file that inspect forgot, or a
    // record it wrote, would show in the comparison.
    const TreeSnapshot before = TakeDriveSnapshot();
    CorList* list = nullptr;
    ASSERT_EQ(COR_OK, Dll().inspect(&options, &list)) << LastSubject();
    const Rows rows = ReadList(list, kInspectColumns);
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeDriveSnapshot()));
    // Each row is a fact and its value, in a fixed order, with one "entry" row for each file in
    // the archive. The archive has no prefix, so the target folder shows the name it would get
    // from the game given in the options, "hl1-crossfire-pack.7z".
    const Rows expected = {{"archive", archive},
                           {"game", "hl"},
                           {"mod_type", std::to_string(eMOD_TYPE_BUNDLE)},
                           {"install_as", std::to_string(eMOD_TYPE_BUNDLE)},
                           {"proper_bundle", "0"},
                           {"content_root", ""},
                           {"installer", "without structure"},
                           {"post_installer", "GoldSrc bundle"},
                           {"target_folder", HalfLifeFolder("hl1-crossfire-pack.7z")},
                           {"marker", ""},
                           {"localisation_file", ""},
                           {"game_told_by", "name"},
                           {"install_refused", ""},
                           {"entry", "crossfire2.bsp"},
                           {"entry", "crossfire3.bsp"}};
    EXPECT_EQ(expected, rows);
}

// Neither of the mod's own resource files is named after it: the one that
// holds the chapter titles is read out of the archive, as an install takes it.
TEST_F(CApiTest, InspectNamesTheLocalisationFileThatHoldsTheChapterTitles)
{
    const std::string archive = downloads_ / "hl2-keyed.7z";
    // The mod's folder is "keyed", and neither text file bears that name. The first by name holds
    // just a hint. The second has a key that ends in _Chapter1_Title, which marks it as the one
    // with the chapter titles.
    ASSERT_EQ(0, MakeFixtureArchive(archive, "7zr",
                                    {FixtureFile("keyed\\gameinfo.txt", "\"GameInfo\"\r\n{\r\n}\r\n"),
                                     FixtureFile("keyed\\resource\\aaa_english.txt", "\"Aaa_Hint\" \"a\"\r\n"),
                                     FixtureFile("keyed\\resource\\mymod_ui_english.txt",
                                                 "\"MYMOD_Chapter1_Title\" \"One\"\r\n")}));
    CorInstallOptions options = Options(archive);
    const TreeSnapshot before = TakeDriveSnapshot();
    CorList* list = nullptr;
    ASSERT_EQ(COR_OK, Dll().inspect(&options, &list)) << LastSubject();
    const Rows rows = ReadList(list, kInspectColumns);
    // The files are read in a scratch folder of the temporary folder, removed again.
    EXPECT_EQ(std::vector<std::string>(), ChangesOutside(TreeChanges(before, TakeDriveSnapshot()), {std::getenv("TEMP")}));
    // Looks the row up by its fact, so this test does not depend on how many rows stand before it.
    const auto fact = std::find_if(rows.begin(), rows.end(),
                                   [](const std::vector<std::string>& row) { return row[0] == "localisation_file"; });
    // Must stop the test on failure, as the next line reads through the iterator.
    ASSERT_NE(rows.end(), fact);
    EXPECT_EQ("mymod_ui_english.txt", fact->at(1));
}

struct InspectCase {
    const char* name;
    const char* archive;  // made in the downloads folder unless it is "missing"
    const char* switches; // of 7zr, making it
    const char* game;
    int status;
};

// Encrypted files alone are listed: only extracting them needs the password.
const InspectCase kInspectCases[] = {
    {"no_such_file", "missing", "", nullptr, COR_NO_SUCH_FILE},
    {"damaged", "hl1-damaged.7z", "", nullptr, COR_ARCHIVE_DAMAGED},
    {"headers_encrypted", "hl1-locked.7z", "-pSecret -mhe=on", nullptr, COR_HEADERS_ENCRYPTED},
    {"unknown_game_named", "crossfire.7z", "", "hl3", COR_UNKNOWN_GAME},
};

class CApiInspectTest : public CApiTest, public testing::WithParamInterface<InspectCase> {};

TEST_P(CApiInspectTest, TellsTheCause)
{
    const InspectCase& c = GetParam();
    const std::string archive = downloads_ / c.archive;
    // "-mhe=on" encrypts the list of files as well as their content. Such an archive cannot even
    // be listed without its password, which is what COR_HEADERS_ENCRYPTED tells.
    ASSERT_TRUE(MakeCauseArchive(c.archive, c.switches));
    CorInstallOptions options = Options(archive);
    options.game = c.game;
    CorList* list = reinterpret_cast<CorList*>(1);
    EXPECT_EQ(c.status, Dll().inspect(&options, &list));
    EXPECT_EQ(c.status, Dll().lastStatus(nullptr));
    EXPECT_EQ(nullptr, list);
}

INSTANTIATE_TEST_SUITE_P(Causes, CApiInspectTest, testing::ValuesIn(kInspectCases),
                         [](const testing::TestParamInfo<InspectCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

// ---- Backups ----

TEST_F(CApiTest, RestoreRefusesToReplaceNewerRecordsUnlessForced)
{
    ASSERT_EQ(COR_OK, Install(Options(MakeMapPack("hl1-crossfire-pack.7z"))));
    const std::string backups = downloads_ / "backups";
    CreateFolder(backups);
    ASSERT_EQ(COR_OK, Dll().backup(nullptr, backups.c_str())) << LastSubject();
    // The backup is named after the user it belongs to, gordon being the default one.
    const std::string backup = backups + "\\gordon.7z";
    ASSERT_TRUE(PathExists(backup));
    const Rows saved = Maps("hl1-crossfire-pack.7z");

    // Changes a record after the backup was made, which makes the current records newer than those
    // in it.
    ASSERT_EQ(COR_OK, Dll().setRating(nullptr, "hl1-crossfire-pack.7z", "crossfire2", 77));
    const Rows rated = Maps("hl1-crossfire-pack.7z");
    ASSERT_NE(saved, rated);
    // The 0 asks not to force. The refusal names the installation with the newer records, and the
    // rating of 77 must survive it.
    EXPECT_EQ(COR_RECORDS_NEWER, Dll().restore(nullptr, backup.c_str(), 0));
    EXPECT_EQ("hl1-crossfire-pack.7z", LastSubject());
    EXPECT_EQ(rated, Maps("hl1-crossfire-pack.7z"));

    CorList* restored = reinterpret_cast<CorList*>(1);
    EXPECT_EQ(COR_RECORDS_NEWER, Dll().restoreListed(nullptr, backup.c_str(), 0, &restored));
    EXPECT_EQ(nullptr, restored);
    // The 1 forces the restore. In the list, the number beside each installation tells whether
    // newer records were replaced: 1 here, and 0 in the unforced restore below.
    ASSERT_EQ(COR_OK, Dll().restoreListed(nullptr, backup.c_str(), 1, &restored)) << LastSubject();
    EXPECT_EQ((Rows{{"hl1-crossfire-pack.7z", "1"}}), ReadList(restored, {false, true}));
    EXPECT_EQ(saved, Maps("hl1-crossfire-pack.7z"));
    // Put back over records as they were made: nothing newer replaced.
    ASSERT_EQ(COR_OK, Dll().restoreListed(nullptr, backup.c_str(), 0, &restored)) << LastSubject();
    EXPECT_EQ((Rows{{"hl1-crossfire-pack.7z", "0"}}), ReadList(restored, {false, true}));
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().restoreListed(nullptr, backup.c_str(), 0, nullptr));
}

TEST_F(CApiTest, BackupAndRestoreTellWhyTheyRefuse)
{
    const std::string backups = downloads_ / "backups";
    CreateFolder(backups);
    // Has to come before the install, since there must be no records yet.
    EXPECT_EQ(COR_NOT_WRITTEN, Dll().backup(nullptr, backups.c_str())) << "gordon has no records yet";
    ASSERT_EQ(COR_OK, Install(Options(MakeMapPack("hl1-crossfire-pack.7z"))));
    EXPECT_EQ(COR_NOT_WRITTEN, Dll().backup(nullptr, (backups + "\\no such folder").c_str()));
    // The subject is the full path of the backup that was to be written, and not just the folder
    // that was handed in.
    EXPECT_EQ(backups + "\\no such folder\\gordon.7z", LastSubject());
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().backup(nullptr, nullptr));
    EXPECT_EQ(COR_UNKNOWN_USER, Dll().backup("a\\b", backups.c_str()));

    ASSERT_EQ(COR_OK, Dll().backup("gordon", backups.c_str()));
    // gordon's backup goes to alyx only when she is named.
    const std::string alyxArchive = MakeMapPack("hl1-alyx.7z");
    CorInstallOptions options = Options(alyxArchive);
    options.user = "alyx";
    ASSERT_EQ(COR_OK, Install(options));
    ASSERT_EQ(COR_OK, Dll().backup("alyx", backups.c_str()));
    // Forced, and still refused: force covers newer records of the same user, not a backup that
    // belongs to someone else.
    EXPECT_EQ(COR_BACKUP_OF_ANOTHER_USER, Dll().restore(nullptr, (backups + "\\alyx.7z").c_str(), 1));
    EXPECT_EQ("alyx", LastSubject());
    EXPECT_EQ(std::vector<std::string>{"hl1-crossfire-pack.7z"}, InstalledNames());
    // Naming the user is what allows it. The restore adds alyx's installation to those gordon
    // already has, so both are listed afterwards.
    EXPECT_EQ(COR_OK, Dll().restore("gordon", (backups + "\\alyx.7z").c_str(), 0)) << LastSubject();
    EXPECT_EQ((std::vector<std::string>{"hl1-alyx.7z", "hl1-crossfire-pack.7z"}), InstalledNames());

    const std::string notABackup = backups + "\\notes.7z";
    WriteTextFile(notABackup, "no archive");
    EXPECT_EQ(COR_NOT_A_BACKUP, Dll().restore(nullptr, notABackup.c_str(), 0));
    EXPECT_EQ(COR_NO_SUCH_FILE, Dll().restore(nullptr, (backups + "\\none.7z").c_str(), 0));
    EXPECT_EQ(COR_MISSING_ARGUMENT, Dll().restore(nullptr, nullptr, 0));
    // None of the three refusals above changed the records.
    EXPECT_EQ((std::vector<std::string>{"hl1-alyx.7z", "hl1-crossfire-pack.7z"}), InstalledNames());
}

// ---- Single maps ----

// A map that came without an archive becomes a mod folder of its own, named
// after it, that lists and uninstalls like any installation.
TEST_F(CApiTest, InstallsASingleMapAsAModOfItsOwn)
{
    const std::string map = downloads_ / "lighthouse.bsp";
    WriteTextFile(map, "VBSP lighthouse");
    const std::string logFile = downloads_ / "map.log";
    CorInstallOptions options = Options(map);
    // A map file has no prefix to tell its game by, so the game has to be named; without one the
    // call answers COR_MISSING_ARGUMENT.
    options.game = "hl2";
    options.user = "alyx";
    options.logFile = logFile.c_str();
    char* name = nullptr;
    ASSERT_EQ(COR_OK, Dll().installMap(&options, &name)) << LastSubject();
    // The installation takes the file's name without ".bsp", unlike an archive, which keeps its
    // ending.
    EXPECT_STREQ("lighthouse", name);
    Dll().free(name);
    // There is no archive to list or extract, so the phases begin with placing.
    EXPECT_EQ((std::vector<int>{COR_PHASE_PLACING, COR_PHASE_FINISHING}), heard_.Phases());
    EXPECT_TRUE(heard_.HeardLineWith("copy /Y")) << testing::PrintToString(heard_.lines);
    EXPECT_NE(std::string::npos, ReadFileBytes(logFile).find("copy /Y"));

    const std::string modFolder = SteamSandbox::GameFolder(steam_.Root(), "Half-Life 2") + "\\lighthouse";
    // The map goes to a maps folder in the new mod folder, beside the game's own content folder
    // and not in it.
    EXPECT_EQ("VBSP lighthouse", ReadFileBytes(modFolder + "\\maps\\lighthouse.bsp"));
    const Rows rows = Installations("alyx");
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("lighthouse", rows[0][COR_INSTALLATION_NAME]);
    EXPECT_EQ("hl2", rows[0][COR_INSTALLATION_GAME]);
    EXPECT_EQ(std::to_string(eMOD_TYPE_BUNDLE), rows[0][COR_INSTALLATION_MOD_TYPE]);
    EXPECT_EQ(Rows(), Installations("gordon"));

    EXPECT_EQ(COR_OK, Uninstall("lighthouse", "alyx"));
    EXPECT_EQ(Rows(), Installations("alyx"));
    EXPECT_FALSE(PathExists(modFolder));
}

struct MapCauseCase {
    const char* name;
    const char* map; // made in the downloads folder when its name is plain ASCII; "missing": none
    const char* game;
    const char* user;
    const char* sha256;
    int stopAtPhase;
    int status;
};

// Has the 64 digits of a SHA-256, so it is refused for not matching the file. "12ab" is too short
// to be one and gives COR_MISSING_ARGUMENT.
const char kNoSuchSum[] = "0000000000000000000000000000000000000000000000000000000000000000";

// "hl2.bsp" would need a mod folder named hl2, which is the game's own content folder, and so
// counts as a name that is taken. The rows without a stop use phase 0.
const MapCauseCase kMapCauseCases[] = {
    {"no_game", "dm_x.bsp", nullptr, nullptr, nullptr, 0, COR_MISSING_ARGUMENT},
    {"unknown_game", "dm_x.bsp", "hl3", nullptr, nullptr, 0, COR_UNKNOWN_GAME},
    {"game_not_installed", "dm_x.bsp", "swarm", nullptr, nullptr, 0, COR_GAME_NOT_INSTALLED},
    {"no_such_file", "missing", "hl2", nullptr, nullptr, 0, COR_NO_SUCH_FILE},
    {"not_in_code_page", "\xE5\x9C\xB0.bsp", "hl2", nullptr, nullptr, 0, COR_NOT_IN_CODE_PAGE},
    {"user_no_folder_name", "dm_x.bsp", "hl2", "a\\b", nullptr, 0, COR_UNKNOWN_USER},
    {"the_games_own_folder", "hl2.bsp", "hl2", nullptr, nullptr, 0, COR_NAME_TAKEN},
    {"wrong_sha256", "dm_x.bsp", "hl2", nullptr, kNoSuchSum, 0, COR_SHA256_MISMATCH},
    {"malformed_sha256", "dm_x.bsp", "hl2", nullptr, "12ab", 0, COR_MISSING_ARGUMENT},
    {"stopped", "dm_x.bsp", "hl2", nullptr, nullptr, COR_PHASE_PLACING, COR_CANCELLED},
};

void PrintTo(const MapCauseCase& c, std::ostream* out)
{
    *out << c.name;
}

class CApiMapCauseTest : public CApiTest, public testing::WithParamInterface<MapCauseCase> {};

TEST_P(CApiMapCauseTest, InstallMapTellsTheCauseAndWritesNothing)
{
    const MapCauseCase& c = GetParam();
    const std::string map = downloads_ / c.map;
    // No file is made for the name outside ASCII. The expected COR_NOT_IN_CODE_PAGE thus also
    // shows that the name is judged before the file is looked for.
    if (std::string(c.map) != "missing" && IsAscii(c.map))
        WriteTextFile(map, "VBSP x");
    CorInstallOptions options = Options(map);
    options.game = c.game;
    options.user = c.user;
    options.sha256 = c.sha256;
    heard_.stopAtPhase = c.stopAtPhase;
    // The folder that holds both the game's content and the mod folders beside it, so a mod folder
    // left behind would show as a change.
    const std::string games = SteamSandbox::GameFolder(steam_.Root(), "Half-Life 2");
    const TreeSnapshot records = TakeTreeSnapshot(TestRunFolder() + "\\appdata");
    const TreeSnapshot game = TakeTreeSnapshot(games);
    // An address that is not real, so that null afterwards shows that a failed installMap cleared
    // the name.
    char* name = reinterpret_cast<char*>(1);
    EXPECT_EQ(c.status, Dll().installMap(&options, &name));
    EXPECT_EQ(nullptr, name);
    EXPECT_EQ(c.status, Dll().lastStatus(nullptr));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(records, TakeTreeSnapshot(TestRunFolder() + "\\appdata")));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(game, TakeTreeSnapshot(games)));
    EXPECT_STRNE("unknown status", Dll().statusText(c.status, "CorInstallMap"));
}

INSTANTIATE_TEST_SUITE_P(Causes, CApiMapCauseTest, testing::ValuesIn(kMapCauseCases),
                         [](const testing::TestParamInfo<MapCauseCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

// ---- A log on every call that does work ----

enum class LoggingCall { kInspect, kPlay, kVerify, kCleanup, kBackup, kRestore, kDownload };

struct LogCase {
    const char* name;
    LoggingCall call;
    // Chosen to come from the work itself: a command that was run, the count of files checked, or
    // the name of the file removed.
    const char* heard; // a part of a line the log must hold
};

const LogCase kLogCases[] = {
    {"inspect", LoggingCall::kInspect, "Running command: "},
    {"play", LoggingCall::kPlay, "-applaunch 70"},
    {"verify", LoggingCall::kVerify, "Checked 3 placed files of hl1-crossfire-pack.7z"},
    {"cleanup", LoggingCall::kCleanup, "pak0.pak"},
    {"backup", LoggingCall::kBackup, "Running command: "},
    {"restore", LoggingCall::kRestore, "Running command: "},
    {"download", LoggingCall::kDownload, "Downloading into "},
};

void PrintTo(const LogCase& c, std::ostream* out)
{
    *out << c.name;
}

class CApiLogTest : public CApiTest, public testing::WithParamInterface<LogCase> {
protected:
    // Runs the call with a log callback and a log file; its status.
    int Call(LoggingCall call, const std::string& logFile)
    {
        // These two structs serve several of the calls below, so they are filled before the
        // switch, as is the path that backup borrows.
        CorInstallationOptions installation = Installation("hl1-crossfire-pack.7z");
        installation.log = Heard::OnLine;
        installation.logContext = &logged_;
        installation.logFile = logFile.c_str();
        CorBackupOptions backup = {};
        backup.size = sizeof backup;
        // backupWithOptions is given the folder to write to and restoreWithOptions the file to
        // read. One struct with both set serves either call.
        backup.folder = downloads_.Path().c_str();
        const std::string backupFile = downloads_ / "gordon.7z";
        backup.backup = backupFile.c_str();
        backup.log = Heard::OnLine;
        backup.logContext = &logged_;
        backup.logFile = logFile.c_str();
        switch (call) {
        case LoggingCall::kInspect: {
            const std::string archive = downloads_ / "hl1-crossfire-pack.7z";
            CorInstallOptions options = Options(archive);
            options.log = Heard::OnLine;
            options.logContext = &logged_;
            options.logFile = logFile.c_str();
            CorList* report = nullptr;
            const int status = Dll().inspect(&options, &report);
            Dll().freeList(report);
            return status;
        }
        case LoggingCall::kPlay:
            return Dll().play(&installation);
        case LoggingCall::kVerify: {
            CorList* problems = nullptr;
            const int status = Dll().verify(&installation, &problems);
            Dll().freeList(problems);
            return status;
        }
        case LoggingCall::kCleanup:
            // Of all the installations made here, just the Blue Shift pack has a pak file to
            // remove, so this case works on that one.
            installation.installed = "bs-pack.7z";
            return Dll().cleanupWithOptions(&installation);
        case LoggingCall::kBackup:
            return Dll().backupWithOptions(&backup);
        case LoggingCall::kRestore: {
            // There has to be a backup before it can be restored. It is made by the plain call,
            // which takes no log, so its lines do not mix with those of the restore.
            EXPECT_EQ(COR_OK, Dll().backup(nullptr, downloads_.Path().c_str()));
            CorList* restored = nullptr;
            const int status = Dll().restoreWithOptions(&backup, &restored);
            EXPECT_EQ(1, Dll().listCount(restored));
            Dll().freeList(restored);
            return status;
        }
        case LoggingCall::kDownload: {
            HttpResource resource;
            resource.path = "/hl1-map.7z";
            resource.size = 3000;
            server_.Serve(resource);
            const std::string url = server_.Url(resource.path);
            const std::string path = downloads_ / "fetched.7z";
            CorDownloadOptions options = {};
            options.size = sizeof options;
            options.url = url.c_str();
            options.path = path.c_str();
            options.log = Heard::OnLine;
            options.logContext = &logged_;
            options.logFile = logFile.c_str();
            return Dll().download(&options);
        }
        }
        return COR_FAILED;
    }

    LoopbackHttpServer server_;
    // Apart from heard_, which also hears the installs that prepare a case. The file is compared
    // with these lines, so a line from the preparation would break the match.
    Heard logged_;
};

// Each call hands the lines of its work to the caller's callback and its
// log file alike, in UTF-8, whatever else the call does.
TEST_P(CApiLogTest, HearsTheLinesOfTheCallsWork)
{
    const LogCase& c = GetParam();
    ASSERT_EQ(COR_OK, Install(Options(MakeMapPack("hl1-crossfire-pack.7z"))));
    // The clean-up has something to do and to log only if a play has built the pak file first.
    // That play is given no log.
    if (c.call == LoggingCall::kCleanup) {
        const std::string pack = downloads_ / "bs-pack.7z";
        ASSERT_EQ(0, MakeFixtureArchive(pack, "7zr", {FixtureFile("maps\\ba_a.bsp", "VBSP a")}));
        ASSERT_EQ(COR_OK, Install(Options(pack))) << LastSubject();
        CorInstallationOptions options = Installation("bs-pack.7z", "ba_a");
        ASSERT_EQ(COR_OK, Dll().play(&options)) << LastSubject();
    }
    const std::string logFile = downloads_ / "call.log";
    WriteTextFile(logFile, "an earlier line\r\n");
    ASSERT_EQ(COR_OK, Call(c.call, logFile)) << LastSubject();
    EXPECT_TRUE(logged_.HeardLineWith(c.heard)) << testing::PrintToString(logged_.lines);
    std::string expected = "an earlier line\r\n";
    for (const std::string& line : logged_.lines)
        expected += line + "\r\n";
    // One comparison shows that the callback and the file got the same lines in the same order,
    // and that the file was added to.
    EXPECT_EQ(expected, ReadFileBytes(logFile));
}

INSTANTIATE_TEST_SUITE_P(Calls, CApiLogTest, testing::ValuesIn(kLogCases),
                         [](const testing::TestParamInfo<LogCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

// A log file that cannot be opened stops the call before its work.
TEST_F(CApiTest, ALogFileThatCannotBeOpenedIsNotWritten)
{
    ASSERT_EQ(COR_OK, Install(Options(MakeMapPack("hl1-crossfire-pack.7z"))));
    const std::string logFile = downloads_ / "no folder\\call.log";
    CorInstallationOptions options = Installation("hl1-crossfire-pack.7z");
    options.logFile = logFile.c_str();
    EXPECT_EQ(COR_NOT_WRITTEN, Dll().play(&options));
    EXPECT_EQ(logFile, LastSubject());
    // The log is opened before the work, so a play that cannot write its log does not start Steam
    // either.
    EXPECT_EQ(std::vector<std::string>(), SteamLines(false));
    options.logFile = "\xE5\x9C\xB0.log";
    EXPECT_EQ(COR_NOT_IN_CODE_PAGE, Dll().play(&options));
}

// ---- Installing from an address ----

class CApiAddressTest : public CApiTest {
protected:
    void SetUp() override
    {
        // Runs first because the fixture's own SetUp clears old records, which a derived SetUp
        // replaces unless it calls it.
        CApiTest::SetUp();
        archive_ = MakeMapPack("hl1-crossfire-pack.7z");
        resource_.path = "/files/hl1-crossfire-pack.7z";
        // The server hands out the very bytes of the archive just made, so its SHA-256 is also
        // that of the download.
        resource_.content = ReadFileBytes(archive_);
        resource_.size = static_cast<long long>(resource_.content.size());
        server_.Serve(resource_);
        url_ = server_.Url(resource_.path);
        sum_ = FileSha256(archive_);
        // A SHA-256 is 64 hex digits. An ASSERT in SetUp keeps the test body from running with a
        // sum that is not one.
        ASSERT_EQ(64u, sum_.size());
    }

    // The address goes into the archive field, as a path would. The struct borrows the texts of
    // address and sha256 as well as the folder's path, so the strings behind them must last until
    // the call is over.
    CorInstallOptions AddressOptions(const std::string& address, const char* sha256)
    {
        CorInstallOptions options = Options(address);
        options.downloadFolder = folder_.Path().c_str();
        options.sha256 = sha256;
        return options;
    }
    // The name of the downloaded file is the last part of the address, which is also where the
    // install finds the game's prefix.
    std::string Downloaded() const { return folder_ / "hl1-crossfire-pack.7z"; }
    std::vector<FolderItem> DownloadFolderItems() const { return ListFolder(folder_.Path()); }

    LoopbackHttpServer server_;
    HttpResource resource_;
    std::string archive_;
    std::string url_;
    std::string sum_;
    ScratchFolder folder_{"fetched"};
};

// Downloaded, checked, installed, and then removed unless it is to be kept;
// an archive of another SHA-256 is never installed, nor does it replace a
// kept one.
TEST_F(CApiAddressTest, DownloadsChecksAndInstallsTheArchiveOfAnAddress)
{
    std::string wrongSum = sum_;
    // Changes one digit to another valid one, so the sum is still well formed and differs for
    // certain, whatever the archive's real sum is.
    wrongSum[0] = wrongSum[0] == '0' ? '1' : '0';
    CorInstallOptions options = AddressOptions(url_, wrongSum.c_str());
    EXPECT_EQ(COR_SHA256_MISMATCH, Install(options));
    // The subject is the sum that the download really has, so a caller can show it beside the one
    // expected.
    EXPECT_EQ(sum_, LastSubject());
    EXPECT_EQ(std::vector<std::string>(), InstalledNames());
    EXPECT_TRUE(DownloadFolderItems().empty()) << "a file of another SHA-256 is not kept";

    heard_ = Heard();
    std::string upperSum = sum_;
    // Sums are compared without regard to case, as they are often published in capitals.
    std::transform(upperSum.begin(), upperSum.end(), upperSum.begin(), ::toupper);
    options = AddressOptions(url_, upperSum.c_str());
    options.keepDownload = 1;
    std::string installed;
    ASSERT_EQ(COR_OK, Install(options, &installed)) << LastSubject();
    EXPECT_EQ("hl1-crossfire-pack.7z", installed);
    EXPECT_EQ((std::vector<int>{COR_PHASE_DOWNLOADING, COR_PHASE_LISTING, COR_PHASE_EXTRACTING, COR_PHASE_PLACING,
                                COR_PHASE_FINISHING}),
              heard_.Phases());
    EXPECT_TRUE(heard_.HeardLineWith("Downloading into ")) << testing::PrintToString(heard_.lines);
    EXPECT_EQ("VBSP two", ReadFileBytes(HalfLifeMaps() + "\\crossfire2.bsp"));
    EXPECT_EQ(resource_.content, ReadFileBytes(Downloaded())) << "kept";

    // Other content under the same path, as when a file is replaced on its server. The sum given
    // next is still that of the old file.
    HttpResource swapped = resource_;
    swapped.content = "another file under the same address";
    swapped.size = static_cast<long long>(swapped.content.size());
    server_.Serve(swapped);
    options = AddressOptions(url_, sum_.c_str());
    EXPECT_EQ(COR_SHA256_MISMATCH, Install(options));
    // The kept file has the same name as the new download, so this holds only if the download is
    // checked before it takes that name.
    EXPECT_EQ(resource_.content, ReadFileBytes(Downloaded())) << "a wrong download leaves the kept file";
    EXPECT_EQ(1u, DownloadFolderItems().size());

    server_.Serve(resource_);
    options = AddressOptions(url_, nullptr);
    // No sum is given, so none is checked. keepDownload is 0 again, and the file that the earlier
    // install kept is gone afterwards too. The archive is the same as the installed one, so
    // installing it again is no clash of names.
    ASSERT_EQ(COR_OK, Install(options)) << LastSubject();
    EXPECT_TRUE(DownloadFolderItems().empty()) << "removed once installed, no part left";
    EXPECT_EQ(std::vector<std::string>{"hl1-crossfire-pack.7z"}, InstalledNames());
}

// What the install of an address refuses, each before anything is
// installed, and those it can tell without the server before asking it.
struct AddressCauseCase {
    const char* name;
    // Appended to the server's address, so a row can name a file that the server does not have.
    const char* path;     // on the server; null: the archive file itself, not an address
    bool downloadFolder;
    const char* sha256;
    const char* user;
    int stopAtPhase;
    int status;
    // Whether a request may have reached the server: false for a cause that the address or the
    // options alone give away.
    bool asksServer;
};

const AddressCauseCase kAddressCauseCases[] = {
    {"no_download_folder", "/files/hl1-crossfire-pack.7z", false, nullptr, nullptr, 0, COR_MISSING_ARGUMENT, false},
    {"names_no_file", "/files/", true, nullptr, nullptr, 0, COR_ADDRESS_NAMES_NO_FILE, false},
    {"malformed_sha256", "/files/hl1-crossfire-pack.7z", true, "12ab", nullptr, 0, COR_MISSING_ARGUMENT, false},
    {"unknown_user", "/files/hl1-crossfire-pack.7z", true, nullptr, "a\\b", 0, COR_UNKNOWN_USER, false},
    {"not_on_the_server", "/files/hl1-none.7z", true, nullptr, nullptr, 0, COR_HTTP_ERROR, true},
    {"stopped_downloading", "/files/hl1-crossfire-pack.7z", true, nullptr, nullptr, COR_PHASE_DOWNLOADING,
     COR_CANCELLED, true},
    {"file_of_another_sha256", nullptr, false, kNoSuchSum, nullptr, 0, COR_SHA256_MISMATCH, false},
};

void PrintTo(const AddressCauseCase& c, std::ostream* out)
{
    *out << c.name;
}

class CApiAddressCauseTest : public CApiAddressTest, public testing::WithParamInterface<AddressCauseCase> {};

TEST_P(CApiAddressCauseTest, InstallsNothing)
{
    const AddressCauseCase& c = GetParam();
    // The last row hands in the archive's own path, which shows that a given sum is checked for a
    // file on the disk as well.
    const std::string address = c.path ? server_.Url(c.path) : archive_;
    CorInstallOptions options = AddressOptions(address, c.sha256);
    // Replaces what AddressOptions set, for the rows that test the lack of a download folder.
    options.downloadFolder = c.downloadFolder ? folder_.Path().c_str() : nullptr;
    options.user = c.user;
    heard_.stopAtPhase = c.stopAtPhase;
    const TreeSnapshot records = TakeTreeSnapshot(TestRunFolder() + "\\appdata");
    EXPECT_EQ(c.status, Install(options));
    EXPECT_EQ(c.status, Dll().lastStatus(nullptr));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(records, TakeTreeSnapshot(TestRunFolder() + "\\appdata")));
    EXPECT_FALSE(PathExists(Downloaded()));
    // Each test has a server of its own, so its list of requests holds nothing from other cases.
    EXPECT_EQ(c.asksServer, !server_.Requests().empty());
    EXPECT_STRNE("unknown status", Dll().statusText(c.status, "CorInstall"));
}

INSTANTIATE_TEST_SUITE_P(Causes, CApiAddressCauseTest, testing::ValuesIn(kAddressCauseCases),
                         [](const testing::TestParamInfo<AddressCauseCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

// ---- Downloads ----

class CApiDownloadTest : public testing::Test {
protected:
    // The DLL call with reports going to heard_. This fixture sets up no Steam sandbox: a download
    // needs just the server and a folder.
    int Download(const std::string& url, const std::string& path)
    {
        CorDownloadOptions options = {};
        options.size = sizeof options;
        options.url = url.c_str();
        options.path = path.c_str();
        options.progress = Heard::OnProgress;
        options.context = &heard_;
        return Dll().download(&options);
    }

    LoopbackHttpServer server_;
    ScratchFolder folder_{"download"};
    Heard heard_;
};

TEST_F(CApiDownloadTest, FetchesTheFileAndReportsItsBytes)
{
    HttpResource resource;
    resource.path = "/hl1-map.7z";
    resource.size = 5000;
    server_.Serve(resource);
    const std::string path = folder_ / "hl1-map.7z";
    ASSERT_EQ(COR_OK, Download(server_.Url(resource.path), path)) << LastSubject();
    // The resource has a size but no content of its own, so Body gives the bytes that the server
    // sends for it.
    EXPECT_EQ(resource.Body(), ReadFileBytes(path));
    ASSERT_FALSE(heard_.progress.empty());
    EXPECT_EQ(COR_PHASE_DOWNLOADING, heard_.progress.back().phase);
    // The last report must show the whole file, done and total both 5000, even if the bytes came
    // in several parts.
    EXPECT_EQ(5000, heard_.progress.back().done);
    EXPECT_EQ(5000, heard_.progress.back().total);
}

TEST_F(CApiDownloadTest, FailuresTellTheirCauseAndSubject)
{
    const std::string path = folder_ / "x.7z";
    EXPECT_EQ(COR_HTTP_ERROR, Download(server_.Url("/none"), path));
    EXPECT_EQ(COR_HTTP_ERROR, Dll().lastStatus(nullptr));
    // The subject of an HTTP error is the number that the server answered with, as text.
    EXPECT_EQ("404", LastSubject());
    EXPECT_FALSE(PathExists(path));

    // Nothing listens on this port, so no HTTP answer comes at all. That is a status of its own,
    // apart from a server that answers with an error.
    EXPECT_EQ(COR_DOWNLOAD_FAILED,
              Download("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/x.7z", path));
    EXPECT_EQ(COR_DOWNLOAD_FAILED, Dll().lastStatus(nullptr));
    // The words for a failed connection may differ between systems, so the test asks just that
    // there are some.
    EXPECT_NE("", LastSubject());

    HttpResource resource;
    resource.path = "/x.7z";
    resource.size = 10;
    server_.Serve(resource);
    EXPECT_EQ(COR_NOT_WRITTEN, Download(server_.Url(resource.path), folder_ / "no folder\\x.7z"));
    EXPECT_EQ(COR_NOT_IN_CODE_PAGE, Download(server_.Url(resource.path), folder_ / "\xE5\x9C\xB0.7z"));

    // Set last, because all the downloads of this test report to the same Heard and each later one
    // would be stopped too.
    heard_.stopAtPhase = COR_PHASE_DOWNLOADING;
    EXPECT_EQ(COR_CANCELLED, Download(server_.Url(resource.path), path));
    // A download that was stopped leaves no file under the final name that could be taken for a
    // whole one.
    EXPECT_FALSE(PathExists(path));
}

} // namespace
