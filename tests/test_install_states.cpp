// Where an install stands when it is stopped or killed at any moment, and
// what the list, play, verify and restore then say of it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "ChildTestRun.h"
#include "CorOSServices.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "TreeSnapshot.h"
#include "ZipWriter.h"
#include "corworks.h"

namespace {

// Loose maps at the top of the archive: each is moved on its own, so that
// placing them takes long enough to be stopped half-way.
const int kPackMaps = 500;

std::vector<FixtureItem> PackEntries()
{
    std::vector<FixtureItem> entries;
    for (int map = 0; map < kPackMaps; ++map)
        entries.push_back(FixtureFile("dm_" + std::to_string(map) + ".bsp", "VBSP " + std::to_string(map)));
    return entries;
}

// When the callback says stop: at the first report of the phase, or at the
// first one of placing with some files placed.
struct StopPoint {
    int phase;
    bool midway;
};

struct Listed {
    std::string name;
    std::string state;
};

int StopAt(const CorProgress* progress, void* context)
{
    const StopPoint* stop = static_cast<const StopPoint*>(context);
    if (progress->phase != stop->phase)
        return 0;
    return !stop->midway || (progress->done > 0 && progress->done < progress->total) ? 1 : 0;
}

class InstallStatesTest : public testing::Test {
protected:
    void SetUp() override
    {
        RemoveTree(TestRunFolder() + "\\appdata\\Corvan");
        // The user folder exists, as after any earlier install for the user.
        CreateFolder(UserFolder());
    }
    void TearDown() override { RemoveTree(TestRunFolder() + "\\appdata\\Corvan"); }

    static std::string UserFolder() { return TestRunFolder() + "\\appdata\\Corvan\\Installed\\gordon"; }
    std::string GameFolder() const { return SteamSandbox::GameFolder(steam_.SecondLibrary(), "Half-Life"); }
    std::string Target() const { return GameFolder() + "\\hl1-states.zip"; }
    std::string Pack() const
    {
        const std::string archive = downloads_ / "hl1-states.zip";
        if (!PathExists(archive))
            WriteStoredZip(archive, PackEntries());
        return archive;
    }
    // The game's folder and the user's records (their bytes: a stop may
    // write them again as they were).
    TreeSnapshot Trees() const
    {
        TreeSnapshot trees = TakeTreeSnapshot(GameFolder());
        for (const auto& item : TakeTreeSnapshot(UserFolder()))
            trees[item.first] = IsFolder(item.first) ? "folder" : ReadFileBytes(item.first);
        return trees;
    }

    // CorInstall of the pack; the installed name it hands back, "" for none.
    int Install(const StopPoint* stop, std::string& installed)
    {
        const std::string archive = Pack();
        CorInstallOptions options = {};
        options.size = sizeof options;
        options.archive = archive.c_str();
        options.progress = stop ? StopAt : nullptr;
        options.context = const_cast<StopPoint*>(stop);
        char* name = nullptr;
        const int status = CorInstall(&options, &name);
        installed = name ? name : "";
        CorFree(name);
        return status;
    }
    static std::vector<Listed> List()
    {
        CorList* list = nullptr;
        EXPECT_EQ(COR_OK, CorListInstallations(nullptr, &list));
        std::vector<Listed> listed;
        for (int row = 0; row < CorListCount(list); ++row) {
            const char* state = CorListText(list, row, COR_INSTALLATION_STATE);
            listed.push_back({CorListText(list, row, COR_INSTALLATION_NAME), state ? state : "<none>"});
        }
        CorFreeList(list);
        return listed;
    }
    static CorInstallationOptions Installation(const char* installed)
    {
        CorInstallationOptions options = {};
        options.size = sizeof options;
        options.installed = installed;
        return options;
    }
    static int Uninstall(const char* installed)
    {
        const CorInstallationOptions options = Installation(installed);
        return CorUninstall(&options);
    }
    static int Play(const char* installed)
    {
        const CorInstallationOptions options = Installation(installed);
        return CorPlay(&options);
    }
    static int Verify(const char* installed)
    {
        const CorInstallationOptions options = Installation(installed);
        CorList* problems = nullptr;
        const int status = CorVerify(&options, &problems);
        CorFreeList(problems);
        return status;
    }
    static int MapCount(const char* installed)
    {
        CorList* maps = nullptr;
        CorListMaps(nullptr, installed, &maps);
        const int count = CorListCount(maps);
        CorFreeList(maps);
        return count;
    }

    ScratchFolder steamFolder_{"steam"};
    SteamSandbox steam_{steamFolder_.Path()};
    ScratchFolder downloads_{"downloads"};
};

bool operator==(const Listed& a, const Listed& b)
{
    return a.name == b.name && a.state == b.state;
}

void PrintTo(const Listed& listed, std::ostream* out)
{
    *out << listed.name << " (" << listed.state << ")";
}

// ---- A stop at each phase ----

enum class Over { kNothing, kFinished };

struct StopCase {
    const char* name;
    Over over;         // what the install goes over: nothing, or a finished install of the same archive
    StopPoint stop;
    int status;
    const char* state; // how it is listed afterwards; null: not listed
    bool treeAsBefore; // the game's and the user's folders as before the install
};

const StopCase kStopCases[] = {
    {"listing", Over::kNothing, {COR_PHASE_LISTING, false}, COR_CANCELLED, nullptr, true},
    {"extracting", Over::kNothing, {COR_PHASE_EXTRACTING, false}, COR_CANCELLED, nullptr, true},
    {"first_placing_report", Over::kNothing, {COR_PHASE_PLACING, false}, COR_CANCELLED, nullptr, true},
    {"midway_placing", Over::kNothing, {COR_PHASE_PLACING, true}, COR_CANCELLED, nullptr, true},
    {"finishing", Over::kNothing, {COR_PHASE_FINISHING, false}, COR_OK, "installed", false},
    // Over a finished installation: untouched until its files are replaced,
    // then listed as incomplete until it is installed again or uninstalled.
    {"reinstall_first_placing_report", Over::kFinished, {COR_PHASE_PLACING, false}, COR_CANCELLED, "installed", true},
    {"reinstall_midway_placing", Over::kFinished, {COR_PHASE_PLACING, true}, COR_CANCELLED, "incomplete", false},
};

class InstallStopTest : public InstallStatesTest, public testing::WithParamInterface<StopCase> {};

TEST_P(InstallStopTest, LeavesWhatTheListSays)
{
    const StopCase& c = GetParam();
    std::string installed;
    const TreeSnapshot empty = Trees();
    if (c.over == Over::kFinished) {
        ASSERT_EQ(COR_OK, Install(nullptr, installed));
    }
    const TreeSnapshot before = Trees();

    EXPECT_EQ(c.status, Install(&c.stop, installed));
    const bool listed = c.state != nullptr;
    EXPECT_EQ(listed ? "hl1-states.zip" : "", installed) << "the name handed back";
    const std::vector<Listed> expected = listed ? std::vector<Listed>{{"hl1-states.zip", c.state}} : std::vector<Listed>();
    EXPECT_EQ(expected, List());
    if (c.treeAsBefore) {
        EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, Trees()));
    }
    if (listed && std::string(c.state) == "installed") {
        EXPECT_EQ(kPackMaps, MapCount("hl1-states.zip"));
        EXPECT_EQ(COR_OK, Verify("hl1-states.zip"));
    }
    if (listed && std::string(c.state) == "incomplete") {
        EXPECT_EQ(COR_INCOMPLETE, Play("hl1-states.zip"));
        EXPECT_EQ(COR_INCOMPLETE, Verify("hl1-states.zip"));
        // Every map the records name is there.
        EXPECT_LT(0, MapCount("hl1-states.zip"));
    }
    if (!listed)
        return;
    EXPECT_EQ(COR_OK, Uninstall("hl1-states.zip"));
    EXPECT_EQ(std::vector<Listed>(), List());
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(empty, Trees()));
}

INSTANTIATE_TEST_SUITE_P(Points, InstallStopTest, testing::ValuesIn(kStopCases),
                         [](const testing::TestParamInfo<StopCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

TEST(InstallStopText, TellsWhatAStoppedInstallLeft)
{
    const std::string text = CorStatusText(COR_CANCELLED, "CorInstall");
    EXPECT_EQ(std::string::npos, text.find("nothing half-done")) << text;
    EXPECT_NE(std::string::npos, text.find("removed")) << text;
    EXPECT_STRNE("unknown status", CorStatusText(COR_FILES_MISSING, "CorPlay"));
}

// An incomplete installation, installed again, is completed.
TEST_F(InstallStatesTest, InstallingAgainCompletesAnIncompleteInstallation)
{
    std::string installed;
    ASSERT_EQ(COR_OK, Install(nullptr, installed));
    const StopPoint midway{COR_PHASE_PLACING, true};
    ASSERT_EQ(COR_CANCELLED, Install(&midway, installed));
    ASSERT_EQ((std::vector<Listed>{{"hl1-states.zip", "incomplete"}}), List());
    ASSERT_EQ(COR_OK, Install(nullptr, installed));
    EXPECT_EQ((std::vector<Listed>{{"hl1-states.zip", "installed"}}), List());
    EXPECT_EQ(kPackMaps, MapCount("hl1-states.zip"));
    EXPECT_EQ(COR_OK, Verify("hl1-states.zip"));
    EXPECT_EQ(COR_OK, Uninstall("hl1-states.zip"));
}

// ---- A kill while placing ----

const char kPackVariable[] = "COR_TEST_PACK";

// In a child, on the Steam sandbox its parent registered.
TEST(InstallStatesChild, DISABLED_InstallThePack)
{
    const char* archive = std::getenv(kPackVariable);
    ASSERT_TRUE(archive);
    CorInstallOptions options = {};
    options.size = sizeof options;
    options.archive = archive;
    CorInstall(&options, nullptr);
}

TEST_F(InstallStatesTest, AKillWhilePlacingLeavesAnIncompleteInstallationThatUninstallsWhole)
{
    const std::string archive = Pack();
    const TreeSnapshot before = Trees();
    {
        ChildTestRun child("InstallStatesChild.DISABLED_InstallThePack", {{kPackVariable, archive}});
        ASSERT_TRUE(child.Started());
        const std::string maps = Target() + "\\maps";
        // Killed once some maps are in place, before all are.
        ASSERT_TRUE(WaitUntil([&] { return PathExists(maps + "\\dm_0.bsp"); }, 120000)) << child.Output();
        child.Kill();
        EXPECT_FALSE(PathExists(maps + "\\dm_" + std::to_string(kPackMaps - 1) + ".bsp")) << "killed too late";
    }
    EXPECT_EQ((std::vector<Listed>{{"hl1-states.zip", "incomplete"}}), List());
    EXPECT_EQ(COR_INCOMPLETE, Play("hl1-states.zip"));
    EXPECT_EQ(COR_OK, Uninstall("hl1-states.zip"));
    EXPECT_EQ(std::vector<Listed>(), List());
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, Trees()));
}

// Installed again after a kill, the installation owns what the killed one made.
TEST_F(InstallStatesTest, AnInstallAfterAKillCompletesItAndUninstallsWhole)
{
    const std::string archive = Pack();
    const TreeSnapshot before = Trees();
    {
        ChildTestRun child("InstallStatesChild.DISABLED_InstallThePack", {{kPackVariable, archive}});
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(WaitUntil([&] { return PathExists(Target() + "\\maps\\dm_0.bsp"); }, 120000)) << child.Output();
        child.Kill();
    }
    std::string installed;
    ASSERT_EQ(COR_OK, Install(nullptr, installed));
    EXPECT_EQ((std::vector<Listed>{{"hl1-states.zip", "installed"}}), List());
    EXPECT_EQ(kPackMaps, MapCount("hl1-states.zip"));
    EXPECT_EQ(COR_OK, Uninstall("hl1-states.zip"));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, Trees()));
}

// ---- Records put back for files that are gone ----

TEST_F(InstallStatesTest, RestoredRecordsOfUninstalledFilesAreListedAsMissingAndNotPlayed)
{
    const std::string archive = downloads_ / "hl1-states.zip";
    WriteStoredZip(archive, {FixtureFile("dm_gone.bsp", "VBSP gone")});
    std::string installed;
    ASSERT_EQ(COR_OK, Install(nullptr, installed));
    ASSERT_EQ(COR_OK, CorBackup(nullptr, downloads_.Path().c_str()));
    ASSERT_EQ(COR_OK, Uninstall("hl1-states.zip"));

    CorList* restored = nullptr;
    ASSERT_EQ(COR_OK, CorRestoreListed(nullptr, (downloads_ / "gordon.7z").c_str(), 1, &restored));
    ASSERT_EQ(1, CorListCount(restored));
    EXPECT_STREQ("hl1-states.zip", CorListText(restored, 0, COR_RESTORED_NAME));
    EXPECT_EQ(1, CorListNumber(restored, 0, COR_RESTORED_FILES_MISSING));
    CorFreeList(restored);
    char* subject = nullptr;
    EXPECT_EQ(COR_FILES_MISSING, CorLastStatus(&subject));
    EXPECT_STREQ("hl1-states.zip", subject);
    CorFree(subject);

    EXPECT_EQ((std::vector<Listed>{{"hl1-states.zip", "missing"}}), List());
    EXPECT_EQ(COR_FILES_MISSING, Play("hl1-states.zip"));
    // Installed again, it runs again.
    ASSERT_EQ(COR_OK, Install(nullptr, installed));
    EXPECT_EQ((std::vector<Listed>{{"hl1-states.zip", "installed"}}), List());
}

} // namespace
