// The model behind corgui's window, on a Steam sandbox through corworks.dll:
// what it lists, what each action calls and the sentence it shows, and a
// cancel half-way.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveFixtures.h"
#include "FieldSource.h"
#include "InstallQueue.h"
#include "LoopbackHttpServer.h"
#include "ModTypeNames.h"
#include "NaturalOrder.h"
#include "PlayerModel.h"
#include "PlayerWords.h"
#include "StatusWords.h"
#include "SteamSandbox.h"
#include "Tasks.h"
#include "TestFiles.h"
#include "WindowSettings.h"
#include "TestProcess.h"

namespace {

// Hears nothing and stops the call at the first progress of the phase named (0 never).
class StopAt : public TaskWatch {
public:
    explicit StopAt(int phase = 0) : mPhase(phase) {}
    // The phases in the order they were reported, with repeats in a row folded into one entry:
    // twenty reports of one phase leave one entry, while a phase that comes back after another is
    // entered again.
    std::vector<int> phases;

protected:
    // Records the phase before it asks for the stop, so after a cancelled call phases.back() is
    // the phase that cancelled it. The cancelled install test relies on that order.
    void Progressed(const CorProgress& progress) override
    {
        // The empty check has to come first, because back() on an empty vector is undefined.
        if (phases.empty() || phases.back() != progress.phase)
            phases.push_back(progress.phase);
        // The comparison holds for each later report of the same phase too, so Cancel may be
        // called more than once while the call winds down.
        if (progress.phase == mPhase)
            Cancel();
    }

private:
    int mPhase;
};

// An empty part is found in any text, at position 0. A caller whose expected part is computed must
// therefore check first that it is not empty, or the expectation holds whatever the text says.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A GoldSrc map (BSP 30) whose entity lump, right after the header, holds the entities named.
std::string GoldSrcMap(const std::vector<std::string>& classNames)
{
    // The worldspawn entity comes first, as in a real map. An empty list of class names still
    // gives a well-formed lump with this one entity.
    std::string lump = "{\n\"classname\" \"worldspawn\"\n}\n";
    for (const std::string& className : classNames)
        lump += "{\n\"classname\" \"" + className + "\"\n}\n";
    // The closing zero byte belongs to the lump. It is appended before lump.size() is read below,
    // so the length in the header counts it.
    lump += '\0';
    // Writes a number as four bytes, lowest first, as the BSP header stores them: 30 becomes 1E 00
    // 00 00 whatever the byte order of the machine.
    auto word = [](uint32_t value) {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    // The header is the version and 15 lump entries of an offset and a length, 8 bytes each. The
    // first entry is the entity lump, which starts at 4 + 15 * 8 = 124. The bytes written before
    // it add up to the same: 4 for the version, 8 for this entry and 14 * 8 = 112 zeros for the
    // lumps left empty. A change to one of these numbers has to change the others.
    return word(30) + word(4 + 15 * 8) + word(static_cast<uint32_t>(lump.size())) + std::string(14 * 8, '\0') + lump;
}

// Gives each test a Steam installation, a folder for archives and a model of its own. The tests
// act through the free functions such as InstallArchive and Rate, which do not take the model, so
// the model has to be reloaded before it can show what an action did.
class CorguiModelTest : public testing::Test {
protected:
    // Clears the folder before the test as well as after it, since a run that was killed never
    // reached its TearDown and would leave its data to the next one.
    void SetUp() override { RemoveTree(TestRunFolder() + "\\appdata\\Corvan"); }
    void TearDown() override { RemoveTree(TestRunFolder() + "\\appdata\\Corvan"); }

    // Two Half-Life maps in a 7-Zip archive.
    std::string MapPack(const std::string& name)
    {
        // The archive's file name matters to the tests: a prefix such as hl1- tells the game, and
        // a name without one, such as pack.7z, makes the install ask for it.
        const std::string archive = downloads_ / name;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns a string. After a failure the path is still returned,
        // and the install that follows fails as well.
        EXPECT_EQ(0, MakeFixtureArchive(archive, "7zr",
                                        {FixtureFile("crossfire2.bsp", "VBSP two"),
                                         FixtureFile("crossfire3.bsp", "VBSP three")}));
        return archive;
    }
    // Installs for the user that an empty name selects, with a watch that never cancels, and hands
    // back the result unchecked so that the caller decides whether a failure ends its test.
    TaskResult Install(const std::string& name)
    {
        StopAt watch;
        return InstallArchive(MapPack(name), "", watch);
    }
    // Reloads the model from disk and returns its report with empty status and error lines. The
    // reload may change which rows exist, so pointers and references taken from the model earlier
    // should not be used after it.
    std::string Listed()
    {
        EXPECT_EQ("", model_.Reload());
        return model_.Report("", "");
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The sandbox needs the path of its folder, and the folder has to outlive the
    // sandbox.
    ScratchFolder steamFolder_{"steam"};
    SteamSandbox steam_{steamFolder_.Path()};
    ScratchFolder downloads_{"downloads"};
    PlayerModel model_;
};

// Follows the model from its first load through a choice, a reload and a change of user. The
// install goes past the model, so the Reload after it is what brings the row in.
TEST_F(CorguiModelTest, ListsTheUsersInstallationsAndMapsOfTheChosenOne)
{
    ASSERT_TRUE(Install("hl1-pack.7z").Succeeded());
    EXPECT_EQ("", model_.Reload());
    ASSERT_EQ(2u, model_.Users().size());
    const std::string chosenUser = model_.UserName();
    EXPECT_TRUE(model_.Users()[model_.ChosenUser()].isDefault);
    ASSERT_EQ(1u, model_.Installations().size());
    EXPECT_EQ(nullptr, model_.Installation()) << "nothing is chosen before the player chooses";
    EXPECT_EQ("", model_.ChooseInstallationNamed("hl1-pack.7z"));
    // A reference into the model's own list, so it is read only up to the next Reload further
    // down.
    const InstallationRow& row = model_.Installations()[0];
    EXPECT_EQ("hl", row.game);
    // The date is the moment of the run, so its length is checked and its value is not. The report
    // below is then compared with the row's own date and kind.
    EXPECT_EQ(16u, row.date.size()) << row.date;
    EXPECT_NE("unknown", row.kind);
    const std::string report = model_.Report("a status", "");
    EXPECT_TRUE(Contains(report, "user: " + chosenUser + "\n")) << report;
    EXPECT_TRUE(Contains(report, "installation: hl1-pack.7z | hl | " + row.kind + " | " + row.date + " | installed\n")) << report;
    // One string across several lines, so it also checks that both maps stand directly under the
    // chosen installation, in name order, with nothing between them and the status line.
    EXPECT_TRUE(Contains(report, "chosen: hl1-pack.7z\nmap: crossfire2.bsp | never | 0\n"
                                 "map: crossfire3.bsp | never | 0\nstatus: a status\nerror: \n"))
        << report;

    // The choice of installation holds across a reload; the other user has none.
    EXPECT_EQ("", model_.Reload());
    EXPECT_EQ(2u, model_.Maps().size());
    // The sandbox has two users, checked above, so the other row is 1 when row 0 is chosen and 0
    // otherwise.
    const int other = model_.ChosenUser() == 0 ? 1 : 0;
    EXPECT_EQ("", model_.ChooseUser(other));
    EXPECT_TRUE(model_.Installations().empty());
    EXPECT_TRUE(model_.Maps().empty());
    EXPECT_EQ(nullptr, model_.Installation());
    EXPECT_EQ("", model_.Reload());
    EXPECT_EQ(other, model_.ChosenUser()) << "the chosen user holds across a reload";
}

TEST_F(CorguiModelTest, TheUninstallQuestionNamesTheInstallationAndItsFolder)
{
    ASSERT_TRUE(Install("hl1-pack.7z").Succeeded());
    Listed();
    model_.ChooseInstallationNamed("hl1-pack.7z");
    const std::string question = model_.UninstallQuestion();
    EXPECT_TRUE(Contains(question, "Uninstall hl1-pack.7z (" + model_.Installation()->kind + " for hl)?")) << question;
    // The folder must not be empty here, because the next line searches for it in the question and
    // an empty string would be found in any question.
    ASSERT_FALSE(model_.Installation()->folder.empty());
    EXPECT_TRUE(Contains(question, model_.Installation()->folder)) << question;
}

// Each action on an installed pack: its status, the words shown, and what it left listed.
TEST_F(CorguiModelTest, EachActionCallsTheLibraryAndSaysHowItWent)
{
    ASSERT_TRUE(Install("hl1-pack.7z").Succeeded());
    // Run at once to fetch the path of the second map, crossfire3.bsp, while the pack is whole; a
    // later case deletes that file and expects its path in the answer. at(1) throws when the map
    // is not listed, which fails the test instead of reading past the end.
    const std::string mapPath = [&] {
        Listed();
        model_.ChooseInstallationNamed("hl1-pack.7z");
        return model_.Maps().at(1).path;
    }();
    ScratchFolder backups{"backups"};
    // The file exists but holds plain text, so the restore has to refuse it for its content and
    // not because it is missing.
    WriteTextFile(backups / "not-a-backup.7z", "no archive");
    const std::string user = model_.UserName();
    struct Case {
        const char* what;
        // The call is kept as a function, so building the table runs nothing; each action runs
        // when the loop reaches it, after the effects of the cases before it.
        std::function<TaskResult()> action;
        int status;
        std::string text;   // the whole sentence, or its start when it ends in "..."
        std::string listed; // a line the report then holds ("" for none)
    };
    // Shared by reference among the cases, so it has to outlive the table. It never cancels; the
    // case that stops a check brings a watch of its own.
    StopAt watch;
    // Ratings are stored as a byte with 51 to a star, so 4 stars are listed as 204 and 1 star as
    // 51. The refused ratings 6 and -1 expect 204 again, which shows that a refusal leaves the
    // stored value alone. After a start the listed text ends in "| 20", the first digits of the
    // year, where "never" stood before.
    const std::vector<Case> cases = {
        {"rate", [&] { return Rate("hl1-pack.7z", "crossfire3.bsp", 4, ""); }, COR_OK, "Rated crossfire3.bsp 4 stars.",
         "map: crossfire3.bsp | never | 204\n"},
        {"rate out of range", [&] { return Rate("hl1-pack.7z", "crossfire3.bsp", 6, ""); }, COR_MISSING_ARGUMENT,
         "Could not rate crossfire3.bsp: a rating is 0 (not rated) to 5 stars, not 6.",
         "map: crossfire3.bsp | never | 204\n"},
        {"rate below range", [&] { return Rate("hl1-pack.7z", "crossfire3.bsp", -1, ""); }, COR_MISSING_ARGUMENT,
         "Could not rate crossfire3.bsp: a rating is 0 (not rated) to 5 stars, not -1.",
         "map: crossfire3.bsp | never | 204\n"},
        {"rate one star", [&] { return Rate("hl1-pack.7z", "crossfire2.bsp", 1, ""); }, COR_OK,
         "Rated crossfire2.bsp 1 star.", "map: crossfire2.bsp | never | 51\n"},
        {"take a rating back", [&] { return Rate("hl1-pack.7z", "crossfire2.bsp", 0, ""); }, COR_OK,
         "crossfire2.bsp is not rated now.", "map: crossfire2.bsp | never | 0\n"},
        {"rate a map it lacks", [&] { return Rate("hl1-pack.7z", "nomap", 1, ""); }, COR_NO_SUCH_MAP,
         "Could not rate nomap: " + std::string(CorStatusText(COR_NO_SUCH_MAP, "CorSetRating")) + "...", ""},
        {"verify", [&] { return Verify("hl1-pack.7z", "", watch); }, COR_OK,
         "Every file of hl1-pack.7z is as it was installed.", ""},
        {"verify stopped", [&] {
             // Cancels at the first report of the check. The list compared below has exactly one
             // entry, so no other phase was reported before or after the stop.
             StopAt stopping(COR_PHASE_VERIFYING);
             const TaskResult stopped = Verify("hl1-pack.7z", "", stopping);
             EXPECT_EQ(std::vector<int>{COR_PHASE_VERIFYING}, stopping.phases);
             return stopped;
         },
         COR_CANCELLED, "The check of hl1-pack.7z was cancelled; checking changes nothing.", ""},
        {"play a map", [&] { return Play("hl1-pack.7z", "crossfire3.bsp", ""); }, COR_OK,
         "Steam starts crossfire3.bsp of hl1-pack.7z.", "map: crossfire3.bsp | 20"},
        {"play the first map", [&] { return Play("hl1-pack.7z", "", ""); }, COR_OK, "Steam starts hl1-pack.7z.", ""},
        {"play what is not installed", [&] { return Play("hl1-none.7z", "", ""); }, COR_NOT_INSTALLED,
         "Could not start hl1-none.7z: " + std::string(CorStatusText(COR_NOT_INSTALLED, "CorPlay")) + "...", ""},
        {"backup", [&] { return Backup(backups.Path(), user); }, COR_OK,
         "The records of " + user + " are backed up in " + backups.Path() + "\\" + user + ".7z.", ""},
        {"restore", [&] { return Restore(backups / (user + ".7z"), user, false); }, COR_OK,
         "Restored the records of " + user + ".7z.", "installation: hl1-pack.7z"},
        {"restore no backup", [&] { return Restore(backups / "not-a-backup.7z", user, false); }, COR_NOT_A_BACKUP,
         "Could not restore not-a-backup.7z: " + std::string(CorStatusText(COR_NOT_A_BACKUP, "CorRestore")) + "...",
         ""},
        {"install a missing file", [&] { return InstallArchive(downloads_ / "hl1-gone.7z", "", watch); },
         COR_NO_SUCH_FILE,
         "Could not install hl1-gone.7z: " + std::string(CorStatusText(COR_NO_SUCH_FILE, "CorInstall")) + "...", ""},
        {"install without a game prefix", [&] { return InstallArchive(MapPack("pack.7z"), "", watch); },
         COR_UNKNOWN_GAME,
         "Could not install pack.7z: " + std::string(CorStatusText(COR_UNKNOWN_GAME, "CorInstall")) + "...", ""},
        {"verify after a map was deleted", [&] {
             // Removing the file behind the library's back is what makes the check incomplete. The
             // uninstall in the next case therefore also shows that a pack with a missing file can
             // be uninstalled.
             DeleteFileA(mapPath.c_str());
             return Verify("hl1-pack.7z", "", watch);
         },
         COR_INCOMPLETE, "1 file of hl1-pack.7z not as installed (install it again to mend):\nmissing: " + mapPath,
         ""},
        {"uninstall", [&] { return Uninstall("hl1-pack.7z", "", watch); }, COR_OK, "Uninstalled hl1-pack.7z.", ""},
        {"uninstall what is not installed", [&] { return Uninstall("hl1-pack.7z", "", watch); }, COR_NOT_INSTALLED,
         "Could not uninstall hl1-pack.7z: " + std::string(CorStatusText(COR_NOT_INSTALLED, "CorUninstall")) + "...",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TaskResult result = c.action();
        EXPECT_EQ(c.status, result.status) << result.text;
        // The length is tested first because the sizes are unsigned: for a text of two characters,
        // size() - 3 would wrap round to a huge position and compare would throw. A text of
        // exactly three dots counts as a whole sentence, not as a prefix.
        const bool prefix = c.text.size() > 3 && c.text.compare(c.text.size() - 3, 3, "...") == 0;
        // Cuts the three dots off and compares that many characters, so what the library adds
        // after its own words, such as a path, is left open.
        if (prefix)
            EXPECT_EQ(c.text.substr(0, c.text.size() - 3), result.text.substr(0, c.text.size() - 3));
        else
            EXPECT_EQ(c.text, result.text);
        // A failure has to read as a whole sentence with a full stop. The incomplete check is
        // excepted because its text ends with the list of missing files, so its last character
        // belongs to a path.
        if (!result.Succeeded() && result.status != COR_INCOMPLETE) {
            EXPECT_EQ('.', result.text.back()) << result.text;
        }
        if (!c.listed.empty()) {
            // The action did not go through the model, so it is reloaded first. The pack is then
            // chosen by name, because the report lists maps only for a chosen installation.
            Listed();
            model_.ChooseInstallationNamed("hl1-pack.7z");
            EXPECT_TRUE(Contains(model_.Report("", ""), c.listed)) << model_.Report("", "");
        }
    }
    EXPECT_TRUE(PathExists(BackupFile(backups.Path(), user)))
        << "the window asks before a backup replaces this file, so it must be the one the backup writes";
    // Read before the wait, so the message of a failed wait shows the log as it stood when the
    // cases had ended.
    const std::string steamGot = ReadFileBytes(steam_.SteamCommandLog());
    // The start may reach the log after Play has returned, so the test waits for the map's name
    // within a limit instead of looking once.
    EXPECT_TRUE(WaitUntil([&] { return Contains(ReadFileBytes(steam_.SteamCommandLog()), "crossfire3"); }, 10000))
        << steamGot;
    EXPECT_EQ(std::string::npos, Listed().find("installation: ")) << "uninstalled, nothing is listed";
}

// Stops the same install in three different phases. Each round must leave nothing behind, or the
// next one would not start from an empty list.
TEST_F(CorguiModelTest, ACancelledInstallLeavesNothingListed)
{
    for (const int phase : {COR_PHASE_LISTING, COR_PHASE_EXTRACTING, COR_PHASE_PLACING}) {
        SCOPED_TRACE(PhaseName(phase));
        StopAt watch(phase);
        const TaskResult result = InstallArchive(MapPack("hl1-pack.7z"), "", watch);
        EXPECT_EQ(COR_CANCELLED, result.status);
        EXPECT_EQ("The install of hl1-pack.7z was cancelled; what it had placed was removed and nothing of it is "
                  "listed.",
                  result.text);
        // The phase that was stopped is also the last one heard, so the install did not go on to
        // report a later phase after the cancel.
        EXPECT_EQ(phase, watch.phases.back());
        EXPECT_EQ(std::string::npos, Listed().find("installation: ")) << Listed();
    }
}

TEST_F(CorguiModelTest, InstallsFromAnAddressAndRemovesTheDownload)
{
    LoopbackHttpServer server;
    HttpResource pack;
    // The name in the address has an escaped space and a query after it. The installed name
    // expected below is "hl1-web pack.7z", so the escape has to be decoded and everything from the
    // question mark on dropped.
    pack.path = "/files/hl1-web%20pack.7z?from=page";
    pack.content = ReadFileBytes(MapPack("made.7z"));
    pack.size = static_cast<long long>(pack.content.size());
    server.Serve(pack);
    ScratchFolder folder{"corgui-downloads"};
    // A folder inside the scratch folder that the test does not create itself, so the download has
    // to cope with a target folder that is not there yet.
    const std::string downloads = folder / "new";

    StopAt watch;
    const TaskResult result = InstallFromAddress(server.Url(pack.path), downloads, "", watch);
    EXPECT_EQ(COR_OK, result.status) << result.text;
    EXPECT_EQ("Installed hl1-web pack.7z.", result.text);
    // Downloading has to be the first phase reported. at(0) throws when nothing was reported at
    // all, which fails the test instead of reading an empty vector.
    EXPECT_EQ(COR_PHASE_DOWNLOADING, watch.phases.at(0));
    EXPECT_FALSE(PathExists(downloads + "\\hl1-web pack.7z")) << "removed once installed";
    EXPECT_TRUE(Contains(Listed(), "installation: hl1-web pack.7z | hl"));

    struct Case {
        std::string address;
        int status;
        std::string textStart;
    };
    // Three failures at different points: the server has no such file, the scheme is not one that
    // can be downloaded, and the address ends in a slash and so names no file. With a file name to
    // show, the sentence uses it; the other two show the address itself.
    const std::vector<Case> failures = {
        {server.Url("/files/hl1-missing.7z"), COR_HTTP_ERROR,
         "Could not download hl1-missing.7z: " + std::string(CorStatusText(COR_HTTP_ERROR, "CorDownload"))},
        {"ftp://example.org/hl1-maps.7z", COR_MISSING_ARGUMENT, "Could not download ftp://example.org/hl1-maps.7z: "},
        {server.Url("/files/"), COR_ADDRESS_NAMES_NO_FILE, "Could not download http://"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.address);
        const TaskResult failed = InstallFromAddress(c.address, downloads, "", watch);
        EXPECT_EQ(c.status, failed.status);
        EXPECT_EQ(c.textStart, failed.text.substr(0, c.textStart.size())) << failed.text;
    }
    // The served file has neither an etag nor ranges at this point, so a part of it could not be
    // joined safely to a later transfer, and the sentence has to say that nothing is kept.
    StopAt cancelling(COR_PHASE_DOWNLOADING);
    const TaskResult cancelled = InstallFromAddress(server.Url(pack.path), downloads, "", cancelling);
    EXPECT_EQ(COR_CANCELLED, cancelled.status);
    EXPECT_EQ("The download of hl1-web pack.7z was cancelled; nothing of it is kept, and a later one starts again "
              "from the beginning.",
              cancelled.text)
        << "the server names no version of the file, so the part cannot be continued";

    // The same file is served again, now with an etag that identifies its version and with ranges.
    // That is what a resumed download needs, so the same cancel must now promise that the part is
    // kept.
    pack.etag = "\"v1\"";
    pack.servesRanges = true;
    server.Serve(pack);
    StopAt keeping(COR_PHASE_DOWNLOADING);
    const TaskResult kept = InstallFromAddress(server.Url(pack.path), downloads, "", keeping);
    EXPECT_EQ(COR_CANCELLED, kept.status);
    EXPECT_EQ("The download of hl1-web pack.7z was cancelled; what arrived is kept in " + downloads +
                  ", and installing the same address again resumes it.",
              kept.text);
}

// An archive or a map that tells no game: the failure offers the games Steam
// has, those its content points at first, and the game chosen installs it.
TEST_F(CorguiModelTest, AsksForTheGameOfAnArchiveOrAMapThatTellsNone)
{
    StopAt watch;
    const TaskResult unknown = InstallArchive(MapPack("pack.7z"), "", watch);
    // Fatal, because the rest of the test reads the games offered, and those come with the
    // statuses that ask for a game.
    ASSERT_TRUE(NeedsGame(unknown.status)) << unknown.text;
    const std::string unknownWords =
        "Could not install pack.7z: " + std::string(CorStatusText(unknown.status, "CorInstall"));
    EXPECT_EQ(unknownWords, unknown.text.substr(0, unknownWords.size()));
    ASSERT_FALSE(unknown.games.empty());
    for (const GameChoice& game : unknown.games)
        EXPECT_EQ("", game.evidence) << game.name << ": nothing of its content points at a game";
    EXPECT_TRUE(std::any_of(unknown.games.begin(), unknown.games.end(),
                            [](const GameChoice& game) { return game.name == "hl"; }));
    // The same archive again with the game named as the last argument, which takes the place of
    // the missing hl1- prefix.
    const TaskResult chosen = InstallArchive(MapPack("pack.7z"), "", watch, "", "hl");
    EXPECT_EQ(COR_OK, chosen.status) << chosen.text;
    // The name is taken from the result and not from the archive, since the test leaves open under
    // which name the chosen game's install is listed.
    EXPECT_TRUE(Contains(Listed(), "installation: " + chosen.installed + " | hl | ")) << Listed();

    // Maps for two games Steam has: those two come first, with what points at them.
    const std::string coop = downloads_ / "CoopPack.7z";
    // Each map holds a monster of a different game: monster_otis points at Opposing Force and
    // monster_rosenberg at Blue Shift. Both are in the sandbox, so the content narrows the choice
    // to two but cannot settle it.
    ASSERT_EQ(0, MakeFixtureArchive(coop, "7zr",
                                    {FixtureFile("maps\\op_one.bsp", GoldSrcMap({"info_player_start", "monster_otis"})),
                                     FixtureFile("maps\\bs_two.bsp",
                                                 GoldSrcMap({"info_player_start", "monster_rosenberg"}))}));
    const TaskResult undecided = InstallArchive(coop, "", watch);
    EXPECT_EQ(COR_GAME_UNDECIDED, undecided.status) << undecided.text;
    // At least three, because the test reads the third game as well: the two with evidence, then
    // the first of those without.
    ASSERT_GE(undecided.games.size(), 3u);
    // Sorted before the comparison, so the test holds the two games to the first two places but
    // not to an order between them.
    std::vector<std::string> firstTwo = {undecided.games[0].name, undecided.games[1].name};
    std::sort(firstTwo.begin(), firstTwo.end());
    EXPECT_EQ((std::vector<std::string>{"bs", "of"}), firstTwo);
    EXPECT_TRUE(Contains(undecided.games[0].evidence, ".bsp: GoldSrc map")) << undecided.games[0].evidence;
    EXPECT_EQ("", undecided.games[2].evidence);

    // A single map asks for its game before anything is written, then installs as a map of its own.
    const std::string lone = downloads_ / "dm_lone.bsp";
    WriteTextFile(lone, GoldSrcMap({"info_player_deathmatch"}));
    // InstallMap takes the game as its second argument and the user as its third, while
    // InstallArchive takes the user second and the game last. Both are strings, so the compiler
    // does not notice a swap.
    const TaskResult asked = InstallMap(lone, "", "", watch);
    EXPECT_EQ(COR_UNKNOWN_GAME, asked.status);
    EXPECT_EQ("Could not install dm_lone.bsp: a single map names no game; choose the game it is a map for.",
              asked.text);
    EXPECT_FALSE(asked.games.empty());
    const TaskResult map = InstallMap(lone, "hl", "", watch);
    EXPECT_EQ(COR_OK, map.status) << map.text;
    // The map is listed and uninstalled under its file name without .bsp, and the sentence shows
    // the title Half-Life instead of the short name hl.
    EXPECT_EQ("Installed dm_lone for Half-Life.", map.text);
    EXPECT_TRUE(Contains(Listed(), "installation: dm_lone | hl | ")) << Listed();
    EXPECT_EQ("Uninstalled dm_lone.", Uninstall("dm_lone", "", watch).text);

    struct MapCase {
        const char* path;
        bool single;
    };
    // The extension counts whatever its case, but a name has to stand before it, so ".bsp" alone
    // is no map. A web address that ends in .bsp is no single map either.
    for (const MapCase& c : std::vector<MapCase>{{"C:\\maps\\Dm_Lone.BSP", true},
                                                 {"dm_lone.bsp", true},
                                                 {".bsp", false},
                                                 {"hl1-pack.7z", false},
                                                 {"http://example.org/dm_lone.bsp", false}})
        EXPECT_EQ(c.single, IsSingleMap(c.path)) << c.path;
}

// The words of the refusals and notes a shared addon folder brings, and of
// an address install that failed after its download arrived.
TEST_F(CorguiModelTest, SaysTheAddonNoteOnceAndWhereAFailedDownloadStays)
{
    StopAt watch;
    // Both archives made with this hold the same path, maps\\de_first.bsp, with different content.
    // That makes the second install collide with the first over one file in the shared addon
    // folder.
    auto zip = [&](const std::string& name, const std::string& content) {
        const std::string archive = downloads_ / name;
        EXPECT_EQ(0, MakeFixtureArchive(archive, "infozip", {FixtureFile("maps\\de_first.bsp", content)}));
        return archive;
    };
    const TaskResult first = InstallArchive(zip("cs-first.zip", "first"), "", watch);
    EXPECT_EQ(COR_OK, first.status) << first.text;
    EXPECT_TRUE(Contains(first.note, "only when \"Allow custom addon content\" is set")) << first.note;
    EXPECT_EQ("Installed cs-first.zip.", first.text);
    // The refused install has to name the archive that owns the file, so the player knows what to
    // uninstall. The text is compared up to the library's words and then searched for that
    // archive's name.
    const TaskResult rival = InstallArchive(zip("cs-rival.zip", "rival"), "", watch);
    EXPECT_EQ(COR_FILE_TAKEN, rival.status);
    const std::string takenWords =
        "Could not install cs-rival.zip: " + std::string(CorStatusText(COR_FILE_TAKEN, "CorInstall")) + ": ";
    EXPECT_EQ(takenWords, rival.text.substr(0, takenWords.size()));
    EXPECT_TRUE(Contains(rival.text, "cs-first.zip")) << "names who placed the file: " << rival.text;
    // A different map file, so this install meets no taken file and succeeds. It shows that the
    // note belongs to the first such install and stays empty afterwards.
    const std::string otherMap = downloads_ / "cs-second.zip";
    ASSERT_EQ(0, MakeFixtureArchive(otherMap, "infozip", {FixtureFile("maps\\de_second.bsp", "second")}));
    const TaskResult second = InstallArchive(otherMap, "", watch);
    EXPECT_EQ(COR_OK, second.status) << second.text;
    EXPECT_EQ("", second.note) << "said once";

    LoopbackHttpServer server;
    HttpResource pack;
    // The name has no game prefix, so the download succeeds and the install after it fails for
    // want of a game. This is the case in which the downloaded file has to stay.
    pack.path = "/files/pack.7z";
    pack.content = ReadFileBytes(MapPack("made.7z"));
    pack.size = static_cast<long long>(pack.content.size());
    server.Serve(pack);
    ScratchFolder folder{"corgui-downloads"};
    const TaskResult failed = InstallFromAddress(server.Url(pack.path), folder.Path(), "", watch);
    ASSERT_TRUE(NeedsGame(failed.status)) << failed.text;
    EXPECT_TRUE(Contains(failed.text, "Could not install pack.7z: ")) << failed.text;
    EXPECT_TRUE(Contains(failed.text, " The download stays in " + folder.Path() + " for another try.")) << failed.text;
    EXPECT_FALSE(failed.games.empty());
    // The same address again, now with the game. Once this install succeeds the archive kept from
    // the failed try has to be gone from the folder.
    const TaskResult installed = InstallFromAddress(server.Url(pack.path), folder.Path(), "", watch, "", "hl");
    EXPECT_EQ(COR_OK, installed.status) << installed.text;
    EXPECT_FALSE(PathExists(folder / "pack.7z")) << "removed once installed";

    // A transfer cut half-way from a server that names the file's version: the part stays, and the words say where.
    HttpResource cut = pack;
    cut.path = "/files/hl1-cut.7z";
    cut.etag = "\"v1\"";
    cut.servesRanges = true;
    // The server closes the connection after half of the bytes. Together with the etag and the
    // ranges above this leaves a part that can be resumed, which is what the sentence has to
    // promise.
    cut.closeAfter = cut.size / 2;
    server.Serve(cut);
    const TaskResult broken = InstallFromAddress(server.Url(cut.path), folder.Path(), "", watch);
    EXPECT_EQ(COR_DOWNLOAD_FAILED, broken.status) << broken.text;
    EXPECT_TRUE(Contains(broken.text, "Could not download hl1-cut.7z: ")) << broken.text;
    EXPECT_TRUE(Contains(broken.text, " What arrived is kept in " + folder.Path() +
                                          ", and installing the same address again resumes it."))
        << broken.text;
}

// A pack that another user has installed too: the question and the result
// say that its files stay, and they do until the last user uninstalls it.
TEST_F(CorguiModelTest, SaysThatWhatAnotherUserHasInstalledStays)
{
    StopAt watch;
    Listed();
    const std::string chosenUser = model_.UserName();
    const int otherRow = model_.ChosenUser() == 0 ? 1 : 0;
    // A copy and not a reference, because the model is reloaded further down and its rows may be
    // replaced.
    const std::string otherUser = model_.Users()[otherRow].name;
    const std::string pack = MapPack("hl1-pack.7z");
    // The second round installs over files that are already in place for the first user. It has to
    // succeed, since both users share one folder on disk.
    for (const std::string& user : {chosenUser, otherUser}) {
        const TaskResult installed = InstallArchive(pack, user, watch);
        ASSERT_EQ(COR_OK, installed.status) << user << ": " << installed.text;
    }
    Listed();
    model_.ChooseInstallationNamed("hl1-pack.7z");
    // Copied out of the row, because the path is still needed after the uninstalls, when the row
    // it came from is gone.
    const std::string folder = model_.Installation()->folder;
    ASSERT_FALSE(folder.empty());
    // The whole question is compared, since it has to tell three things apart: who else holds the
    // pack, that the files stay, and that this user's dates and ratings are lost.
    EXPECT_EQ("Uninstall hl1-pack.7z (" + model_.Installation()->kind + " for hl)?\n\n" + otherUser +
                  " has it installed too, so its files in " + folder + " stay. Only " + chosenUser +
                  "'s installation goes: its played dates and ratings are forgotten.",
              model_.UninstallQuestion());
    const TaskResult kept = Uninstall("hl1-pack.7z", chosenUser, watch);
    EXPECT_EQ(COR_OK, kept.status) << kept.text;
    EXPECT_EQ("Uninstalled hl1-pack.7z. " + folder + " stays: another installation holds it too.", kept.text);
    EXPECT_TRUE(PathExists(folder + "\\maps\\crossfire2.bsp"));

    // The first user's installation is gone now, so the other user is the last holder. The
    // question then has to change from files that stay to files that are removed, and choosing the
    // user has to be enough to show that, without a Reload.
    EXPECT_EQ("", model_.ChooseUser(otherRow));
    model_.ChooseInstallationNamed("hl1-pack.7z");
    EXPECT_TRUE(Contains(model_.UninstallQuestion(), "The files it placed in " + folder + " are removed"))
        << model_.UninstallQuestion();
    const TaskResult last = Uninstall("hl1-pack.7z", otherUser, watch);
    EXPECT_EQ("Uninstalled hl1-pack.7z.", last.text);
    EXPECT_FALSE(PathExists(folder + "\\maps\\crossfire2.bsp"));
}

TEST(CorguiWords, OfferTheGamesTheContentPointsAtFirstThenTheOthersByTitle)
{
    // The flag says whether Steam has the game; Half-Life 2 is the one without. By title the other
    // four come out as Blue Shift, Counter-Strike, Half-Life, Opposing Force, which gives the
    // order bs, cs, hl, of expected below.
    const std::vector<SteamGame> games = {{"hl", "Half-Life", true},
                                          {"of", "Opposing Force", true},
                                          {"bs", "Blue Shift", true},
                                          {"cs", "Counter-Strike", true},
                                          {"hl2", "Half-Life 2", false}};
    struct OfferCase {
        const char* what;
        // Lines as the library reports them: the short name, for some " (installed)", then a colon
        // and the evidence. The evidence may hold colons itself, so the name ends at the first
        // one.
        std::vector<std::string> candidates;
        std::vector<std::string> offered; // "name: evidence"
    };
    // Candidates keep the order they were given in, so of stands before bs although its title
    // sorts later. The rest follow by title. Of two lines for one game the first wins, so hl is
    // offered with "a" and not "b".
    const std::vector<OfferCase> cases = {
        {"nothing points at a game", {}, {"bs: ", "cs: ", "hl: ", "of: "}},
        {"two installed candidates",
         {"of (installed): maps\\op_one.bsp: GoldSrc map (BSP 30), holds monster_otis",
          "bs (installed): maps\\bs_two.bsp: GoldSrc map (BSP 30)"},
         {"of: maps\\op_one.bsp: GoldSrc map (BSP 30), holds monster_otis",
          "bs: maps\\bs_two.bsp: GoldSrc map (BSP 30)", "cs: ", "hl: "}},
        {"a candidate Steam lacks is not offered", {"hl2: maps\\x.bsp: Source map (VBSP 20)"},
         {"bs: ", "cs: ", "hl: ", "of: "}},
        {"a candidate named twice comes once", {"hl (installed): a", "hl (installed): b"},
         {"hl: a", "bs: ", "cs: ", "of: "}},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> offered;
        for (const GameChoice& game : GamesToOffer(c.candidates, games))
            offered.push_back(game.name + ": " + game.evidence);
        EXPECT_EQ(c.offered, offered);
    }
}

TEST(CorguiWords, TakeTheAddressFieldAsThePlayerMeantIt)
{
    // At most one of source and refusal is filled. Both are empty for a field of blanks, which is
    // neither something to install nor a mistake to report.
    struct FieldCase {
        const char* typed;
        const char* source;
        const char* refusal;
    };
    const std::vector<FieldCase> cases = {
        {"http://example.org/hl1-a.7z", "http://example.org/hl1-a.7z", ""},
        {"HTTPS://example.org/hl1-a.7z", "HTTPS://example.org/hl1-a.7z", ""},
        {"example.org/files/hl1-a.7z", "http://example.org/files/hl1-a.7z", ""},
        {"  example.org/hl1-a.7z \t", "http://example.org/hl1-a.7z", ""},
        {"\"C:\\Downloads\\hl1-a.7z\"", "C:\\Downloads\\hl1-a.7z", ""},
        {"\\\\server\\share\\hl1-a.7z", "\\\\server\\share\\hl1-a.7z", ""},
        {"ftp://example.org/hl1-a.7z", "",
         "Could not download ftp://example.org/hl1-a.7z: only http:// and https:// addresses can be downloaded, not "
         "ftp:// ones."},
        {"   ", "", ""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const FieldSource field = SourceOfField(c.typed);
        EXPECT_EQ(c.source, field.source);
        EXPECT_EQ(c.refusal, field.refusal);
    }
}

TEST(CorguiWords, PutProgressAndKindsIntoWords)
{
    struct ProgressCase {
        CorProgress progress;
        const char* line;
        // -1 when no share can be told, which is the case when the total is -1.
        int percent;
    };
    // Percentages are rounded down: 1536 of 4096 KB is 37.5 and gives 37, and 750 of 3010 is 24.9
    // and gives 24. The total picks the unit for both numbers, so they read "1.5 of 4.0 MB". A
    // phase number that is not known still gets a word, "Working".
    const std::vector<ProgressCase> progress = {
        {{COR_PHASE_LISTING, 0, -1}, "Listing the archive", -1},
        {{COR_PHASE_EXTRACTING, 40, 100}, "Extracting: 40%", 40},
        {{COR_PHASE_PLACING, 3, 12}, "Placing files: 3 of 12", 25},
        {{COR_PHASE_FINISHING, 0, -1}, "Finishing", -1},
        {{COR_PHASE_DOWNLOADING, 300 * 1024, -1}, "Downloading: 300 KB", -1},
        {{COR_PHASE_DOWNLOADING, 100 * 1024, 400 * 1024}, "Downloading: 100 of 400 KB", 25},
        {{COR_PHASE_DOWNLOADING, 1536 * 1024, 4 * 1024 * 1024}, "Downloading: 1.5 of 4.0 MB", 37},
        {{COR_PHASE_REMOVING, 1, 4}, "Removing files: 1 of 4", 25},
        {{COR_PHASE_VERIFYING, 750, 3010}, "Checking files: 750 of 3010", 24},
        {{99, 0, -1}, "Working", -1},
    };
    for (const ProgressCase& c : progress) {
        EXPECT_EQ(c.line, ProgressLine(c.progress));
        EXPECT_EQ(c.percent, ProgressPercent(c.progress)) << c.line;
    }

    // Kilobytes are rounded up, so 5 bytes are 1 KB and 1025 bytes are 2 KB, and a small file
    // never reads as empty. One byte less than a megabyte would round up to 1024 KB and is shown
    // as 1.0 MB instead. A negative size is unknown and gives no words.
    for (const auto& c : std::vector<std::pair<long long, std::string>>{{-1, ""},
                                                                        {0, "0 KB"},
                                                                        {5, "1 KB"},
                                                                        {1024, "1 KB"},
                                                                        {1025, "2 KB"},
                                                                        {1024 * 1024 - 1, "1.0 MB"},
                                                                        {3565158, "3.4 MB"},
                                                                        {1342177280LL, "1.25 GB"}})
        EXPECT_EQ(c.second, SizeWords(c.first)) << c.first;

    EXPECT_EQ("map pack", ModTypeName(eMOD_TYPE_MAP_PACK));
    EXPECT_EQ("GoldSrc mod", ModTypeName(eMOD_TYPE_GOLDSRC_MOD));
    // The count is one past the last kind, so it stands in for a value that has no name.
    EXPECT_EQ("unknown", ModTypeName(COR_MOD_TYPE_COUNT));
}

TEST(CorguiWords, PutGamesKindsAndRatingsIntoPlayersWords)
{
    struct TitleCase {
        const char* game;
        const char* title;
    };
    // The last row is a game without a title of its own: its short name is shown unchanged, so a
    // game that is new to the table still has something to show.
    for (const TitleCase& c : std::vector<TitleCase>{{"hl", "Half-Life"},
                                                     {"hl2ep2", "Half-Life 2: Episode Two"},
                                                     {"of", "Half-Life: Opposing Force"},
                                                     {"portal2", "Portal 2"},
                                                     {"czero", "Counter-Strike: Condition Zero"},
                                                     {"tfc", "Team Fortress Classic"},
                                                     {"newgame", "newgame"}})
        EXPECT_EQ(c.title, GameTitle(c.game));
    EXPECT_EQ("Map pack", KindWords(eMOD_TYPE_MAP_PACK));
    EXPECT_EQ("Bundle of maps", KindWords(eMOD_TYPE_BUNDLE));
    EXPECT_EQ("Unknown kind", KindWords(COR_MOD_TYPE_COUNT));

    // Every stored byte reads as stars, none but 0 as "not rated", and the byte of n stars reads as n again.
    for (int rating = 0; rating <= 255; ++rating) {
        // Low bytes must not round down to nothing: a stored 1 is still a rating and has to show
        // one star, so only 0 may read as not rated.
        const int stars = StarsOfRating(rating);
        EXPECT_GE(stars, rating == 0 ? 0 : 1) << rating;
        EXPECT_LE(stars, kMostStars) << rating;
    }
    // Stars to byte and back must give the same number, or a rating would change each time it was
    // shown and saved: 3 stars are stored as 153 and read as 3.
    for (int stars = 0; stars <= kMostStars; ++stars)
        EXPECT_EQ(stars, StarsOfRating(RatingOfStars(stars))) << stars;
    struct RatingCase {
        int rating;
        int stars;
        const char* text;
    };
    // The byte is taken to the nearest star at 51 a star: 128 / 51 is about 2.5 and gives 3, 200 /
    // 51 is about 3.9 and gives 4. For 300 the result is one star, as for its low byte 44.
    for (const RatingCase& c : std::vector<RatingCase>{{0, 0, "not rated"},
                                                       {1, 1, "\u2605\u2606\u2606\u2606\u2606"},
                                                       {51, 1, "\u2605\u2606\u2606\u2606\u2606"},
                                                       {128, 3, "\u2605\u2605\u2605\u2606\u2606"},
                                                       {200, 4, "\u2605\u2605\u2605\u2605\u2606"},
                                                       {255, 5, "\u2605\u2605\u2605\u2605\u2605"},
                                                       {300, 1, "\u2605\u2606\u2606\u2606\u2606"}}) {
        EXPECT_EQ(c.stars, StarsOfRating(c.rating)) << c.rating;
        EXPECT_EQ(c.text, StarsText(StarsOfRating(c.rating))) << c.rating;
    }
    EXPECT_EQ(255, RatingOfStars(5));
    EXPECT_EQ(0, RatingOfStars(0));
    // Outside 0 to 5 stars the answer is -1, which no stored byte can be, so a caller can tell a
    // refusal from a rating.
    EXPECT_EQ(-1, RatingOfStars(6));
    EXPECT_EQ(-1, RatingOfStars(-1));

    // Cancel is offered only where the task can still stop.
    struct StopCase {
        TaskKind kind;
        int phase;
        bool stoppable;
    };
    // An install can be stopped until it is finishing. An uninstall cannot be stopped in either
    // row, as half of the files might already be gone, while a check changes nothing and can be
    // stopped at its start and while it runs.
    for (const StopCase& c : std::vector<StopCase>{{TaskKind::kInstall, -1, true},
                                                   {TaskKind::kInstall, COR_PHASE_DOWNLOADING, true},
                                                   {TaskKind::kInstall, COR_PHASE_EXTRACTING, true},
                                                   {TaskKind::kInstall, COR_PHASE_PLACING, true},
                                                   {TaskKind::kInstall, COR_PHASE_FINISHING, false},
                                                   {TaskKind::kUninstall, -1, false},
                                                   {TaskKind::kUninstall, COR_PHASE_REMOVING, false},
                                                   {TaskKind::kVerify, -1, true},
                                                   {TaskKind::kVerify, COR_PHASE_VERIFYING, true}})
        EXPECT_EQ(c.stoppable, Stoppable(c.kind, c.phase)) << static_cast<int>(c.kind) << " " << c.phase;
    for (int status : {COR_PASSWORD_NEEDED, COR_HEADERS_ENCRYPTED, COR_WRONG_PASSWORD})
        EXPECT_TRUE(NeedsPassword(status)) << status;
    // A damaged archive is not taken for a wrong password, since asking the player for another one
    // would not help.
    for (int status : std::vector<int>{COR_OK, COR_CANCELLED, COR_ARCHIVE_DAMAGED, COR_UNKNOWN_GAME})
        EXPECT_FALSE(NeedsPassword(status)) << status;
    for (int status : {COR_UNKNOWN_GAME, COR_GAME_UNDECIDED})
        EXPECT_TRUE(NeedsGame(status)) << status;
    // A game that is known but not installed needs no question about the game, and neither does a
    // file that is already taken.
    for (int status : std::vector<int>{COR_OK, COR_GAME_NOT_INSTALLED, COR_FILE_TAKEN, COR_PASSWORD_NEEDED})
        EXPECT_FALSE(NeedsGame(status)) << status;
}

TEST(CorguiWords, SortNamesInTheOrderPlayersExpect)
{
    // Digits are compared by value, so Huge_2 comes before huge_10, and capitals do not separate
    // names. The number of twenty nines is larger than 64 bits can hold, so it cannot be compared
    // by turning it into an integer. huge_02 has the same value as Huge_2 and comes after it.
    std::vector<std::string> names = {"huge_10", "Huge_2", "huge_1", "a", "huge_02", "huge_", "huge_100a",
                                      "huge_99999999999999999999", "B"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NaturalCompare(a, b) < 0; });
    const std::vector<std::string> expected = {"a",       "B",         "huge_",   "huge_1",
                                               "Huge_2",  "huge_02",   "huge_10", "huge_100a",
                                               "huge_99999999999999999999"};
    EXPECT_EQ(expected, names);
    EXPECT_EQ(0, NaturalCompare("same", "same"));
    EXPECT_NE(0, NaturalCompare("Same", "same")) << "a fixed order, also between names equal but for case";
    EXPECT_TRUE(ContainsFolded("Crossfire2.BSP", "fire2.b"));
    // An empty search text is found everywhere, which is what makes an empty filter show the whole
    // list.
    EXPECT_TRUE(ContainsFolded("anything", ""));
    EXPECT_FALSE(ContainsFolded("cross", "crossfire"));
}

TEST(CorguiQueue, ShowsWhatRunsWhatWaitsAndEachResult)
{
    // The rows are addressed by position below. Ended installs keep their rows until DropEnded, so
    // positions move only when a row is dropped.
    InstallQueue queue;
    // With nothing waiting there is nothing to start, and the answer is null instead of an item.
    EXPECT_EQ(nullptr, queue.StartNext());
    queue.Add("C:\\downloads\\hl1-a.7z");
    queue.Add("http://example.org/files/hl1-b.zip?x=1");
    queue.Add("C:\\downloads\\hl1-c.7z", "secret");
    const QueueItem* running = queue.StartNext();
    ASSERT_NE(nullptr, running);
    EXPECT_EQ("hl1-a.7z", InstallQueue::NameOf(*running));
    EXPECT_EQ(nullptr, queue.StartNext()) << "one runs at a time";
    EXPECT_EQ("Installing", queue.StateWords(0));
    EXPECT_EQ("Waiting (next)", queue.StateWords(1));
    EXPECT_EQ("Waiting (1 before it)", queue.StateWords(2));
    // Counts the two that wait and not the one that runs.
    EXPECT_EQ(2, queue.WaitingCount());
    EXPECT_FALSE(queue.Drop(0)) << "the running install is stopped with Cancel, not dropped";
    // Position 3 is one past the last of the three rows; it is refused like the running one and
    // changes nothing.
    EXPECT_FALSE(queue.Drop(3));

    TaskResult installed;
    installed.text = "Installed hl1-a.7z.";
    queue.Finish(installed);
    EXPECT_EQ("Installed hl1-a.7z.", queue.StateWords(0)) << "a result stays readable";
    EXPECT_EQ("hl1-b.zip", InstallQueue::NameOf(queue.Items()[1]));
    // With the second row gone hl1-c.7z moves up to position 1, which is where the checks below
    // look for it.
    EXPECT_TRUE(queue.Drop(1));
    running = queue.StartNext();
    ASSERT_NE(nullptr, running);
    EXPECT_EQ("secret", running->password);
    // A wrong password: the same install waits again, first in line, with the new one.
    queue.Add("C:\\downloads\\hl1-e.7z");
    queue.Asking("Waits for its password");
    EXPECT_EQ("Waits for its password", queue.StateWords(1));
    // Puts the new password in place of the old one and sets the item back to waiting at its own
    // position, ahead of hl1-e.7z.
    queue.RunAgain("second try");
    EXPECT_EQ("Waiting (next)", queue.StateWords(1));
    EXPECT_EQ("Waiting (1 before it)", queue.StateWords(2));
    running = queue.StartNext();
    ASSERT_NE(nullptr, running);
    EXPECT_EQ("hl1-c.7z", InstallQueue::NameOf(*running));
    EXPECT_EQ("second try", running->password);
    EXPECT_TRUE(queue.Drop(2));
    TaskResult failed;
    failed.status = COR_ARCHIVE_DAMAGED;
    failed.text = "Could not install hl1-c.7z: damaged.";
    queue.Finish(failed);
    EXPECT_EQ("", queue.Items()[1].password) << "a password is kept no longer than its install";
    EXPECT_EQ("Could not install hl1-c.7z: damaged.", queue.StateWords(1));
    EXPECT_EQ(nullptr, queue.Running());
    // A map that names no game: it waits again for the game the player chose, and runs as before.
    queue.Add("C:\\downloads\\dm_lone.bsp");
    ASSERT_NE(nullptr, queue.StartNext());
    queue.Asking("Waits for its game");
    queue.RunAgainForGame("hl");
    EXPECT_EQ("Waiting (next)", queue.StateWords(2));
    running = queue.StartNext();
    ASSERT_NE(nullptr, running);
    EXPECT_EQ("hl", running->game);
    EXPECT_EQ("Installing", queue.StateWords(2)) << "no longer waiting for the player";
    queue.Finish(installed);
    queue.Add("C:\\downloads\\hl1-d.7z");
    // Takes away the three rows that have ended and leaves hl1-d.7z, which has not started yet and
    // becomes the next one.
    queue.DropEnded();
    ASSERT_EQ(1u, queue.Items().size());
    EXPECT_EQ("Waiting (next)", queue.StateWords(0));
}

TEST(CorguiSettings, AreReadBackAsWrittenAndDamagedLinesKeepTheirDefaults)
{
    WindowSettings settings;
    settings.placed = true;
    // A negative position is valid, as a window may reach past the left edge of the screen, so the
    // sign has to survive the round trip.
    settings.left = -8;
    settings.top = 20;
    settings.width = 900;
    settings.height = 640;
    settings.maximized = true;
    settings.user = "alyx";
    settings.installations = {kByDate, true};
    settings.maps = {kByRating, false};
    const WindowSettings read = WindowSettings::FromText(settings.Text());
    // Comparing the two texts covers whatever the text holds at once; the fields checked after it
    // show that the values were really read and not just left at equal defaults.
    EXPECT_EQ(settings.Text(), read.Text());
    EXPECT_TRUE(read.placed);
    EXPECT_EQ(-8, read.left);
    EXPECT_EQ(SortOrder({kByDate, true}), read.installations);

    // Each line stands for itself. The place has an x where a number belongs and is dropped whole,
    // 9 names no column and leaves the default order, and the noise is skipped, while the good
    // lines between them are still read. Both kinds of line ending are accepted.
    const WindowSettings damaged =
        WindowSettings::FromText("place=1,2,x,4\r\nmaximized=1\nuser=gordon\ninstallations=9\nmaps=2,1\nnoise\n");
    EXPECT_FALSE(damaged.placed);
    EXPECT_TRUE(damaged.maximized);
    EXPECT_EQ("gordon", damaged.user);
    EXPECT_EQ(SortOrder{}, damaged.installations);
    EXPECT_EQ(SortOrder({kByRating, true}), damaged.maps);
    // Four proper numbers, but a window without width and height could not be seen, so it does not
    // count as placed.
    EXPECT_FALSE(WindowSettings::FromText("place=0,0,0,0\n").placed);
}

// Sorting, filtering and the notes shown where a list is empty, on a sandbox with three packs.
TEST_F(CorguiModelTest, SortsFiltersAndExplainsEmptyLists)
{
    // The name is known only after the first load, so the list is loaded before it is read.
    const std::string user = [&] {
        Listed();
        return model_.UserName();
    }();
    EXPECT_EQ("Nothing is installed for " + user + " yet. Drop a map or mod archive here, or choose Install\u2026",
              model_.InstallationsNote());
    StopAt watch;
    // Installed with 10 before 2 and with 1 last, so the order expected below cannot come from the
    // order of installing.
    for (const char* name : {"hl1-huge_10.7z", "hl1-huge_2.7z"})
        ASSERT_TRUE(Install(name).Succeeded());
    const std::string other = downloads_ / "hl1-huge_1.7z";
    // A single map of 4 + 5000 = 5004 bytes, far larger than the two small maps of the other packs
    // together, so that sorting by size has a clear last row.
    ASSERT_EQ(0, MakeFixtureArchive(other, "7zr", {FixtureFile("stalkyard.bsp", "VBSP" + std::string(5000, 'x'))}));
    ASSERT_TRUE(InstallArchive(other, "", watch).Succeeded());
    // One map gets the rating and the other the played date, so the sorts by rating and by date
    // each have two different values to work on.
    ASSERT_TRUE(Rate("hl1-huge_2.7z", "crossfire3.bsp", 5, "").Succeeded());
    ASSERT_TRUE(Play("hl1-huge_2.7z", "crossfire2.bsp", "").Succeeded());
    Listed();
    EXPECT_EQ("", model_.InstallationsNote());

    // Reads the model anew at each call, so one expression serves after each sort and filter. A
    // blank follows each name, the last one too, which is why the expected texts end in one.
    auto names = [&] {
        std::string listed;
        for (const InstallationRow& row : model_.Installations())
            listed += row.name + " ";
        return listed;
    };
    auto maps = [&] {
        std::string listed;
        for (const MapRow& row : model_.Maps())
            listed += row.name + " ";
        return listed;
    };
    EXPECT_EQ("hl1-huge_1.7z hl1-huge_2.7z hl1-huge_10.7z ", names());
    EXPECT_EQ("Half-Life", model_.Installations()[0].title);
    EXPECT_EQ(KindWords(eMOD_TYPE_BUNDLE), model_.Installations()[1].kind) << "Half-Life maps install as a bundle";
    // The list already stands by name, so naming the same column again reverses it. Naming a
    // different column starts that one in its upward order.
    model_.SortInstallationsBy(kByName);
    EXPECT_EQ("hl1-huge_10.7z hl1-huge_2.7z hl1-huge_1.7z ", names()) << "a second click turns the order";
    EXPECT_EQ(SortOrder({kByName, true}), model_.InstallationOrder());
    model_.SortInstallationsBy(kByGame);
    EXPECT_EQ("hl1-huge_1.7z hl1-huge_2.7z hl1-huge_10.7z ", names()) << "one game: by name within it";
    // The packs 2 and 10 hold the same two maps and tie in size, so they fall back to the order by
    // name.
    model_.SortInstallationsBy(kBySize);
    EXPECT_EQ("hl1-huge_2.7z hl1-huge_10.7z hl1-huge_1.7z ", names()) << "the map of 5004 bytes last";
    // The size covers more than the map's own 5004 bytes, so the test sets a lower bound and no
    // exact number.
    EXPECT_LT(5004, model_.Installations()[2].size);
    model_.SortInstallationsBy(kByName);

    EXPECT_EQ("", model_.ChooseInstallationNamed("hl1-huge_2.7z"));
    EXPECT_EQ("crossfire2.bsp crossfire3.bsp ", maps());
    // Upwards first: the unrated crossfire2.bsp with 0 stands before crossfire3.bsp with five
    // stars. The second call turns that round.
    model_.SortMapsBy(kByRating);
    EXPECT_EQ("crossfire2.bsp crossfire3.bsp ", maps());
    model_.SortMapsBy(kByRating);
    EXPECT_EQ("crossfire3.bsp crossfire2.bsp ", maps()) << "the five-star map first";
    model_.SortMapsBy(kByPlayed);
    EXPECT_EQ("crossfire3.bsp crossfire2.bsp ", maps()) << "never played before a date";
    EXPECT_EQ("hl1-huge_2.7z", model_.Installation()->name) << "the choice holds across a sort";
    EXPECT_EQ(SortOrder({kByPlayed, false}), model_.MapOrder());
    EXPECT_EQ("", model_.Reload());
    EXPECT_EQ("crossfire3.bsp crossfire2.bsp ", maps()) << "the order holds across a reload";

    // The filter matches names, game titles and map names.
    struct FilterCase {
        const char* text;
        const char* installations;
        const char* mapsOfHuge2; // "-" when it is not listed
    };
    // Sets both orders outright. Unlike the sorting calls it does not reverse a column that is
    // already chosen, so the cases below start from a known order.
    model_.SetSortOrders({kByName, false}, {kByMapName, false});
    // HUGE_1 is part of huge_10 as well but not of huge_2. When the name or the title matches, the
    // maps stay listed in full, as for half-life; when just a map matches, the others are left
    // out, so fire3 shows crossfire3.bsp alone.
    for (const FilterCase& c : std::vector<FilterCase>{{"HUGE_1", "hl1-huge_1.7z hl1-huge_10.7z ", "-"},
                                                       {"stalk", "hl1-huge_1.7z ", "-"},
                                                       {"fire3", "hl1-huge_2.7z hl1-huge_10.7z ", "crossfire3.bsp "},
                                                       {"half-life", "hl1-huge_1.7z hl1-huge_2.7z hl1-huge_10.7z ",
                                                        "crossfire2.bsp crossfire3.bsp "},
                                                       {"", "hl1-huge_1.7z hl1-huge_2.7z hl1-huge_10.7z ",
                                                        "crossfire2.bsp crossfire3.bsp "}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ("", model_.Filter(c.text));
        EXPECT_EQ(c.installations, names());
        model_.ChooseInstallationNamed("hl1-huge_2.7z");
        // A filter may hide the pack, and then there is no chosen installation and the dash is
        // expected in place of its maps.
        EXPECT_EQ(c.mapsOfHuge2, model_.Installation() ? maps() : "-");
        EXPECT_EQ("", model_.MapsNote());
    }
    // The choice comes back once a filter that hid it is gone.
    EXPECT_EQ("", model_.ChooseInstallationNamed("hl1-huge_2.7z"));
    EXPECT_EQ("", model_.Filter("stalk"));
    // While its row is hidden the choice reads as null, so callers have to test the pointer after
    // a filter. The model still remembers the name and brings the choice back below.
    EXPECT_EQ(nullptr, model_.Installation());
    EXPECT_EQ("", model_.Filter(""));
    ASSERT_NE(nullptr, model_.Installation());
    EXPECT_EQ("hl1-huge_2.7z", model_.Installation()->name);
    EXPECT_EQ("", model_.Filter("nothing like it"));
    // With packs installed but none of them matching, the note names the filter text instead of
    // inviting the player to install something.
    EXPECT_EQ("No installation and no map matches \"nothing like it\".", model_.InstallationsNote());
    EXPECT_EQ("", model_.Filter(""));
}

} // namespace
