// The model behind corgui's window, on a Steam sandbox through corworks.dll:
// what it lists, what each action calls and the sentence it shows, and a
// cancel half-way.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "LoopbackHttpServer.h"
#include "ModTypeNames.h"
#include "PlayerModel.h"
#include "StatusWords.h"
#include "SteamSandbox.h"
#include "Tasks.h"
#include "TestFiles.h"
#include "TestProcess.h"

namespace {

// Hears nothing and stops the call at the first progress of the phase named (0 never).
class StopAt : public TaskWatch {
public:
    explicit StopAt(int phase = 0) : mPhase(phase) {}
    std::vector<int> phases;

protected:
    void Progressed(const CorProgress& progress) override
    {
        if (phases.empty() || phases.back() != progress.phase)
            phases.push_back(progress.phase);
        if (progress.phase == mPhase)
            Cancel();
    }

private:
    int mPhase;
};

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class CorguiModelTest : public testing::Test {
protected:
    void SetUp() override { RemoveTree(TestRunFolder() + "\\appdata\\Corvan"); }
    void TearDown() override { RemoveTree(TestRunFolder() + "\\appdata\\Corvan"); }

    // Two Half-Life maps in a 7-Zip archive.
    std::string MapPack(const std::string& name)
    {
        const std::string archive = downloads_ / name;
        EXPECT_EQ(0, MakeFixtureArchive(archive, "7zr",
                                        {FixtureFile("crossfire2.bsp", "VBSP two"),
                                         FixtureFile("crossfire3.bsp", "VBSP three")}));
        return archive;
    }
    TaskResult Install(const std::string& name)
    {
        StopAt watch;
        return InstallArchive(MapPack(name), "", watch);
    }
    std::string Listed()
    {
        EXPECT_EQ("", model_.Reload());
        return model_.Report("", "");
    }

    ScratchFolder steamFolder_{"steam"};
    SteamSandbox steam_{steamFolder_.Path()};
    ScratchFolder downloads_{"downloads"};
    PlayerModel model_;
};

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
    const InstallationRow& row = model_.Installations()[0];
    EXPECT_EQ("hl", row.game);
    EXPECT_EQ(16u, row.date.size()) << row.date;
    EXPECT_NE("unknown", row.kind);
    const std::string report = model_.Report("a status", "");
    EXPECT_TRUE(Contains(report, "user: " + chosenUser + "\n")) << report;
    EXPECT_TRUE(Contains(report, "installation: hl1-pack.7z | hl | " + row.kind + " | " + row.date + " | installed\n")) << report;
    EXPECT_TRUE(Contains(report, "chosen: hl1-pack.7z\nmap: crossfire2.bsp | never | 0\n"
                                 "map: crossfire3.bsp | never | 0\nstatus: a status\nerror: \n"))
        << report;

    // The choice of installation holds across a reload; the other user has none.
    EXPECT_EQ("", model_.Reload());
    EXPECT_EQ(2u, model_.Maps().size());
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
    ASSERT_FALSE(model_.Installation()->folder.empty());
    EXPECT_TRUE(Contains(question, model_.Installation()->folder)) << question;
}

// Each action on an installed pack: its status, the words shown, and what it left listed.
TEST_F(CorguiModelTest, EachActionCallsTheLibraryAndSaysHowItWent)
{
    ASSERT_TRUE(Install("hl1-pack.7z").Succeeded());
    const std::string mapPath = [&] {
        Listed();
        model_.ChooseInstallationNamed("hl1-pack.7z");
        return model_.Maps().at(1).path;
    }();
    ScratchFolder backups{"backups"};
    WriteTextFile(backups / "not-a-backup.7z", "no archive");
    const std::string user = model_.UserName();
    struct Case {
        const char* what;
        std::function<TaskResult()> action;
        int status;
        std::string text;   // the whole sentence, or its start when it ends in "..."
        std::string listed; // a line the report then holds ("" for none)
    };
    StopAt watch;
    const std::vector<Case> cases = {
        {"rate", [&] { return Rate("hl1-pack.7z", "crossfire3.bsp", 200, ""); }, COR_OK, "Rated crossfire3.bsp 200.",
         "map: crossfire3.bsp | never | 200\n"},
        {"rate out of range", [&] { return Rate("hl1-pack.7z", "crossfire3.bsp", 256, ""); }, COR_MISSING_ARGUMENT,
         "Could not rate crossfire3.bsp: ...", "map: crossfire3.bsp | never | 200\n"},
        {"rate a map it lacks", [&] { return Rate("hl1-pack.7z", "nomap", 1, ""); }, COR_NO_SUCH_MAP,
         "Could not rate nomap: " + std::string(CorStatusText(COR_NO_SUCH_MAP, "CorSetRating")) + "...", ""},
        {"verify", [&] { return Verify("hl1-pack.7z", ""); }, COR_OK,
         "Every file of hl1-pack.7z is as it was installed.", ""},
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
             DeleteFileA(mapPath.c_str());
             return Verify("hl1-pack.7z", "");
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
        const bool prefix = c.text.size() > 3 && c.text.compare(c.text.size() - 3, 3, "...") == 0;
        if (prefix)
            EXPECT_EQ(c.text.substr(0, c.text.size() - 3), result.text.substr(0, c.text.size() - 3));
        else
            EXPECT_EQ(c.text, result.text);
        if (!result.Succeeded() && result.status != COR_INCOMPLETE) {
            EXPECT_EQ('.', result.text.back()) << result.text;
        }
        if (!c.listed.empty()) {
            Listed();
            model_.ChooseInstallationNamed("hl1-pack.7z");
            EXPECT_TRUE(Contains(model_.Report("", ""), c.listed)) << model_.Report("", "");
        }
    }
    const std::string steamGot = ReadFileBytes(steam_.SteamCommandLog());
    EXPECT_TRUE(WaitUntil([&] { return Contains(ReadFileBytes(steam_.SteamCommandLog()), "crossfire3"); }, 10000))
        << steamGot;
    EXPECT_EQ(std::string::npos, Listed().find("installation: ")) << "uninstalled, nothing is listed";
}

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
        EXPECT_EQ(phase, watch.phases.back());
        EXPECT_EQ(std::string::npos, Listed().find("installation: ")) << Listed();
    }
}

TEST_F(CorguiModelTest, InstallsFromAnAddressAndRemovesTheDownload)
{
    LoopbackHttpServer server;
    HttpResource pack;
    pack.path = "/files/hl1-web%20pack.7z?from=page";
    pack.content = ReadFileBytes(MapPack("made.7z"));
    pack.size = static_cast<long long>(pack.content.size());
    server.Serve(pack);
    ScratchFolder folder{"corgui-downloads"};
    const std::string downloads = folder / "new";

    StopAt watch;
    const TaskResult result = InstallFromAddress(server.Url(pack.path), downloads, "", watch);
    EXPECT_EQ(COR_OK, result.status) << result.text;
    EXPECT_EQ("Installed hl1-web pack.7z.", result.text);
    EXPECT_EQ(COR_PHASE_DOWNLOADING, watch.phases.at(0));
    EXPECT_FALSE(PathExists(downloads + "\\hl1-web pack.7z")) << "removed once installed";
    EXPECT_TRUE(Contains(Listed(), "installation: hl1-web pack.7z | hl"));

    struct Case {
        std::string address;
        int status;
        std::string textStart;
    };
    const std::vector<Case> failures = {
        {server.Url("/files/hl1-missing.7z"), COR_HTTP_ERROR,
         "Could not download hl1-missing.7z: " + std::string(CorStatusText(COR_HTTP_ERROR, "CorDownload"))},
        {"ftp://example.org/hl1-maps.7z", COR_MISSING_ARGUMENT, "Could not download ftp://example.org/hl1-maps.7z: "},
        {server.Url("/files/"), COR_MISSING_ARGUMENT, "Could not download http://"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.address);
        const TaskResult failed = InstallFromAddress(c.address, downloads, "", watch);
        EXPECT_EQ(c.status, failed.status);
        EXPECT_EQ(c.textStart, failed.text.substr(0, c.textStart.size())) << failed.text;
    }
    StopAt cancelling(COR_PHASE_DOWNLOADING);
    const TaskResult cancelled = InstallFromAddress(server.Url(pack.path), downloads, "", cancelling);
    EXPECT_EQ(COR_CANCELLED, cancelled.status);
    EXPECT_EQ("The download of hl1-web pack.7z was cancelled; a later one resumes it.", cancelled.text);
}

TEST(CorguiWords, PutProgressAndKindsIntoWords)
{
    struct ProgressCase {
        CorProgress progress;
        const char* line;
        int percent;
    };
    const std::vector<ProgressCase> progress = {
        {{COR_PHASE_LISTING, 0, -1}, "Listing the archive", -1},
        {{COR_PHASE_EXTRACTING, 40, 100}, "Extracting: 40%", 40},
        {{COR_PHASE_PLACING, 3, 12}, "Placing files: 3 of 12", 25},
        {{COR_PHASE_FINISHING, 0, -1}, "Finishing", -1},
        {{COR_PHASE_DOWNLOADING, 300 * 1024, -1}, "Downloading: 300 KB", -1},
        {{COR_PHASE_DOWNLOADING, 100 * 1024, 400 * 1024}, "Downloading: 100 of 400 KB", 25},
        {{COR_PHASE_DOWNLOADING, 1536 * 1024, 4 * 1024 * 1024}, "Downloading: 1.5 of 4.0 MB", 37},
        {{COR_PHASE_REMOVING, 1, 4}, "Removing files: 1 of 4", 25},
        {{99, 0, -1}, "Working", -1},
    };
    for (const ProgressCase& c : progress) {
        EXPECT_EQ(c.line, ProgressLine(c.progress));
        EXPECT_EQ(c.percent, ProgressPercent(c.progress)) << c.line;
    }

    EXPECT_EQ("map pack", ModTypeName(eMOD_TYPE_MAP_PACK));
    EXPECT_EQ("GoldSrc mod", ModTypeName(eMOD_TYPE_GOLDSRC_MOD));
    EXPECT_EQ("unknown", ModTypeName(COR_MOD_TYPE_COUNT));
}

} // namespace
