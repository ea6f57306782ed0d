// What an install tells while it runs and when it fails: its phases to an
// observer that may stop it, and the cause of a failure (CorLastStatus), on
// real archives made by real tools and installed into a throwaway Steam.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "CorOSServices.h"
#include "GameRootFolder.h"
#include "InstallLogFile.h"
#include "InstallWithObserver.h"
#include "SevenZipOutput.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "TreeSnapshot.h"
#include "ZipWriter.h"
#include "corworks.h"

namespace {

const char kUser[] = "gordon";

// Filled by RecordPercent, which as a plain callback has no object to write to. It outlives each
// test, so a test clears it before the install whose percents it compares.
std::vector<int> reportedPercents;

void RecordPercent(InstallProgress* progress)
{
    reportedPercents.push_back(progress->percent);
}

std::string UserFolder()
{
    return TakeText(CorOSServices::GetInstallDataFolder(kUser));
}

// The match is exact, letter case included. With a count of zero or less the loop does not run and
// the answer is false; the list goes back to the library in either case.
bool IsListed(const std::string& installedName)
{
    char** names = nullptr;
    const int count = GetListOfInstalledArchives(&names, kUser);
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || installedName == names[i];
    FreeCorLineList(names);
    return found;
}

// What the library leaves in the temporary folder: extract folders below
// dir_ and 7zr's scratch output files.
std::vector<std::string> ScratchLeftovers()
{
    std::vector<std::string> found;
    const std::string temp = CorOSServices::GetTempFolder();
    for (const std::string& pattern : {temp + "\\dir_\\*", temp + "\\7zr-*"}) {
        WIN32_FIND_DATAA item;
        const HANDLE search = FindFirstFileA(pattern.c_str(), &item);
        // No match gives no search handle, so there is nothing to close and the next pattern is
        // tried.
        if (search == INVALID_HANDLE_VALUE)
            continue;
        // FindFirstFileA has already filled in the first item, so the body must run once before
        // FindNextFileA is asked for another.
        do {
            const std::string name = item.cFileName;
            // The pattern ending in \* also matches the folder's own dot entries. Without this
            // test an empty dir_ folder would count as a leftover.
            if (name != "." && name != "..")
                found.push_back(name);
        } while (FindNextFileA(search, &item));
        FindClose(search);
    }
    return found;
}

// Walks a snapshot of the processes on the whole system and compares names without regard to case.
// A 7zr.exe started by anything else at the same time is counted too.
int RunningProcessesNamed(const char* name)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 process;
    // Process32First fails unless the structure's size is set beforehand, and the count would then
    // be 0 whatever is running.
    process.dwSize = sizeof process;
    int count = 0;
    for (BOOL more = Process32First(snapshot, &process); more; more = Process32Next(snapshot, &process))
        count += _stricmp(process.szExeFile, name) == 0 ? 1 : 0;
    CloseHandle(snapshot);
    return count;
}

// Gives the text that goes with the last status, or an empty string when the library hands out
// none, so tests can compare it without a null check.
std::string LastSubject()
{
    char* subject = nullptr;
    CorLastStatus(&subject);
    const std::string text = subject ? subject : "";
    // The text was copied above, so the library's string can be released here. The function takes
    // the address of the pointer, hence the cast.
    FreeCorInstalledFile(reinterpret_cast<void**>(&subject));
    return text;
}

// Keeps every report an install makes and decides when to stop it. The tests read reports and
// stopped once the install has returned.
struct Observed {
    std::vector<WorkProgress> reports;
    // The report at which the observer says stop: the first that matches.
    std::function<bool(const WorkProgress&)> stopAt = [](const WorkProgress&) { return false; };
    // Once true it stays true, so every later answer of the observer is stop as well.
    bool stopped = false;

    // The returned function holds a pointer to this object, so the object must stay in place and
    // outlive the install that calls it.
    WorkObserver Observer()
    {
        return [this](const WorkProgress& progress) {
            // Recorded before the decision and also after a stop. The report that stopped the
            // install is therefore the last one, unless the library went on asking.
            reports.push_back(progress);
            stopped = stopped || stopAt(progress);
            return !stopped;
        };
    }
};

// A file of n bytes that no compressor shrinks.
std::string Noise(size_t n, unsigned seed)
{
    // A linear congruential generator whose unsigned state wraps at 32 bits. The same length and
    // seed give the same bytes again, so a test can compute what an installed file must hold
    // instead of keeping a copy.
    std::string bytes(n, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 23 to 30 of the state. The low bits of such a generator repeat after a few
        // steps, and bytes made from them could be compressed.
        byte = static_cast<char>(seed >> 23);
    }
    return bytes;
}

// An archive that 7zr takes a few seconds to extract under Wine, where
// every file it makes costs: a map and thousands of sounds.
std::string MakeSlowArchive(const std::string& path)
{
    std::vector<FixtureItem> items = {FixtureFile("maps\\a.bsp", "a")};
    // File i gets seed i + 1, so noise2.wav holds Noise(4096, 3), and no two files share a seed.
    // Together the sounds are 3000 * 4096 bytes, about 12 MB.
    for (int i = 0; i < 3000; ++i)
        items.push_back(FixtureFile("sound\\noise" + std::to_string(i) + ".wav", Noise(4096, i + 1)));
    WriteStoredZip(path, items);
    return path;
}

// Gives each test a Steam of its own, a folder for its archives and a user without install
// records. The records are removed both before and after, so neither a run that broke off nor the
// test before can make a name look installed.
class InstallCausesTest : public testing::Test {
protected:
    void SetUp() override { RemoveTree(UserFolder()); }
    void TearDown() override { RemoveTree(UserFolder()); }

    // Writes the items as a folder tree and packs it with the real 7zr, both in the downloads
    // folder. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value; a failed packing is reported and the test goes on.
    std::string MakeArchive(const std::string& name, const std::vector<FixtureItem>& items,
                            const std::string& switches)
    {
        const std::string tree = downloads_ / ("tree-of-" + name);
        WriteFixtureTree(tree, items);
        EXPECT_EQ(0, MakeArchiveWith7zr(downloads_ / name, tree, switches));
        return downloads_ / name;
    }
    // The folder an archive for hl is installed to: one named after the installed archive,
    // directly below that game's root.
    static std::string GoldSrcTarget(const std::string& installedName)
    {
        return TakeText(GetGameRootFolder("hl", kUser)) + "\\" + installedName;
    }

    // The order of these members matters: steam_ is built from the path of steamFolder_, and
    // members are destroyed in reverse, so the sandbox goes before the folder it lives in.
    ScratchFolder steamFolder_{"steam"};
    SteamSandbox steam_{steamFolder_.Path()};
    ScratchFolder downloads_{"downloads"};
};

// ---- Progress ----

struct ProgressCase {
    const char* name;
    // Starts with a prefix such as hl1- or hl2-, since these installs name no game. Without one
    // the install fails with COR_UNKNOWN_GAME, as the case no_game_prefix shows.
    const char* archive;
    const char* switches;
    std::vector<FixtureItem> items;
    int placed; // files placed: the placing phase's total
};

const ProgressCase kProgressCases[] = {
    {"small_pack", "hl1-small.7z", "-t7z", {FixtureFile("a.bsp", "a"), FixtureFile("sound\\b.wav", "b")}, 2},
    {"mod",
     "hl2-mod.7z",
     "-t7z",
     {FixtureFile("MyMod\\gameinfo.txt", "\"GameInfo\"\r\n{\r\n}\r\n"), FixtureFile("MyMod\\cfg\\skill.cfg", "skill"),
      FixtureFile("MyMod\\maps\\a.bsp", "map a"), FixtureFile("MyMod\\maps\\graphs\\a.ain", "graph")},
     4},
    // Folder entries in the listing are no files to place.
    {"bundle",
     "hl2-bundle.zip",
     "-tzip",
     {FixtureFile("maps\\a.bsp", "a"), FixtureFile("maps\\b.bsp", "b"), FixtureFile("materials\\x\\y.vmt", "vmt"),
      FixtureFile("sound\\z.wav", "wav"), FixtureFolder("empty")},
     4},
};

class InstallProgressTest : public InstallCausesTest, public testing::WithParamInterface<ProgressCase> {};

// Installs the same archive twice, first through the observer and then through the flat interface.
// The second run meets its own earlier install, which is allowed because the archive is the same.
TEST_P(InstallProgressTest, PhasesInOrderWithNumbersThatAgreeAndPlacingEndsAtItsTotal)
{
    const ProgressCase& c = GetParam();
    const std::string archive = MakeArchive(c.archive, c.items, c.switches);

    Observed observed;
    ASSERT_EQ(0, InstallArchiveAsWithObserver(archive.c_str(), nullptr, kUser, nullptr, observed.Observer()));
    const std::vector<WorkProgress>& reports = observed.reports;
    // The check of the last placing report reads the last but one entry, so fewer than two reports
    // must end the test here.
    ASSERT_GE(reports.size(), 2u);
    for (size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(i);
        // A negative total means that the total is not known yet, so there is nothing to hold done
        // against.
        if (reports[i].total >= 0) {
            EXPECT_LE(reports[i].done, reports[i].total);
        }
        if (i == 0)
            continue;
        // Compares the enum values as numbers, so WorkPhase must list its phases in the order an
        // install goes through them.
        EXPECT_LE(static_cast<int>(reports[i - 1].phase), static_cast<int>(reports[i].phase));
        // Done counts anew in each phase, so it may fall between two phases but not within one.
        if (reports[i - 1].phase == reports[i].phase) {
            EXPECT_LE(reports[i - 1].done, reports[i].done);
        }
    }
    EXPECT_EQ(WorkPhase::kListing, reports.front().phase);
    for (const WorkPhase phase : {WorkPhase::kExtracting, WorkPhase::kPlacing})
        EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                                [phase](const WorkProgress& report) { return report.phase == phase; }));
    // Placing must end with a report at its full total, followed by exactly one finishing report.
    // A second finishing report would take this place and fail the test.
    const WorkProgress& placed = reports[reports.size() - 2];
    EXPECT_EQ(WorkPhase::kPlacing, placed.phase);
    EXPECT_EQ(c.placed, placed.done);
    EXPECT_EQ(c.placed, placed.total);
    EXPECT_EQ(WorkPhase::kFinishing, reports.back().phase);

    // The flat interface's callback: 0, each placed file, 100.
    reportedPercents.clear();
    InstallProgress progress = {0, -1};
    ASSERT_EQ(0, InstallArchive(archive.c_str(), kUser, nullptr, RecordPercent, &progress));
    // Whole-number division, as in the percents expected of the library. Four placed files give 0,
    // 25, 50, 75, 100 and 100; two give 0, 50, 100 and 100.
    std::vector<int> expected = {0};
    for (int i = 1; i <= c.placed; ++i)
        expected.push_back(i * 100 / c.placed);
    // The last placed file already reports 100, and the end of the install reports it once more,
    // so the list ends with 100 twice.
    expected.push_back(100);
    EXPECT_EQ(expected, reportedPercents);
}

INSTANTIATE_TEST_SUITE_P(Archives, InstallProgressTest, testing::ValuesIn(kProgressCases),
                         [](const testing::TestParamInfo<ProgressCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

// 7zr tells how far it got while it extracts: the observer hears it between
// slices of waiting, on the calling thread.
TEST_F(InstallCausesTest, ExtractionReportsItsProgressWhile7zrRuns)
{
    const std::string archive = MakeSlowArchive(downloads_ / "hl1-noise.zip");

    Observed observed;
    const DWORD thread = GetCurrentThreadId();
    bool otherThread = false;
    const WorkObserver observer = observed.Observer();
    // Wraps the recording observer to compare threads on each call. A caller may keep state
    // without locks in its observer only if the calls arrive on the thread that started the
    // install.
    ASSERT_EQ(0, InstallArchiveAsWithObserver(archive.c_str(), nullptr, kUser, nullptr, [&](const WorkProgress& progress) {
                  otherThread = otherThread || GetCurrentThreadId() != thread;
                  return observer(progress);
              }));
    EXPECT_FALSE(otherThread);
    bool between = false;
    // Only a value strictly between 0 and 100 counts. Both ends could be reported without reading
    // anything from 7zr while it runs.
    for (const WorkProgress& report : observed.reports)
        between = between || (report.phase == WorkPhase::kExtracting && report.done > 0 && report.done < 100);
    EXPECT_TRUE(between) << "no progress while 7zr extracted";
    // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of noise bytes. It
    // also shows that reading the progress did not disturb the extraction.
    EXPECT_TRUE(Noise(4096, 3) == ReadFileBytes(GoldSrcTarget("hl1-noise.zip") + "\\sound\\noise2.wav"));
}

// 7zr's progress output as it lands in a file: each update after a carriage
// return, the file being extracted at its end, where a name may hold
// anything.
TEST(SevenZipProgress, ReadsOnlyTheNumberThatStartsTheLatestUpdate)
{
    // A percent of -1 means that no update was found. An update of blanks only wipes the line and
    // does not undo the number before it: the fourth output stays at 31, and the 50% in it is part
    // of a file name, not the start of an update.
    const struct {
        const char* output;
        int percent;
    } cases[] = {
        {"", -1},
        {"\r\n7-Zip 26.03\r\nExtracting archive: x.7z\r\n", -1},
        {"  0%\r  12% 3 - maps\\a.bsp\r   \r  47% 9 - sound\\b.wav", 47},
        {"\r  31% 2 - sound\\50%.wav\r                  \r", 31},
        // A name with a carriage return can fake an update; the install report
        // keeps done from falling within a phase.
        {"\r  31% 2 - sound\\x\r99%.wav", 99},
        {"\r100% 4 - readme.txt\r\r\nSub items Errors: 2\r\n", 100},
        {"\r 1000% 1 - x", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(c.percent, LastProgressPercent(c.output));
    }
}

// ---- Stopping ----

struct StopCase {
    const char* name;
    // Asked about each report until it first returns true, which makes that report the point of
    // the stop.
    std::function<bool(const WorkProgress&)> stopAt;
};

// The points follow the course of an install up to the end of extraction, all before anything is
// placed. In the listing phase a total of zero or more marks the report that knows the listing's
// size; in while_extracting, done must lie strictly inside its range.
const StopCase kStopCases[] = {
    {"at_listing", [](const WorkProgress& p) { return p.phase == WorkPhase::kListing; }},
    {"after_listing", [](const WorkProgress& p) { return p.phase == WorkPhase::kListing && p.total >= 0; }},
    {"before_extracting", [](const WorkProgress& p) { return p.phase == WorkPhase::kExtracting; }},
    {"while_extracting",
     [](const WorkProgress& p) { return p.phase == WorkPhase::kExtracting && p.done > 0 && p.done < p.total; }},
    {"after_extracting",
     [](const WorkProgress& p) { return p.phase == WorkPhase::kExtracting && p.done == p.total; }},
};

class InstallStopTest : public InstallCausesTest, public testing::WithParamInterface<StopCase> {};

// Stopped before anything is recorded: nothing is listed, nothing placed,
// nothing left in the temporary folder.
TEST_P(InstallStopTest, LeavesNothing)
{
    // The archive has to be slow: with a quick one 7zr could finish before any report falls
    // between 0 and its total, and while_extracting would never stop.
    const std::string archive = MakeSlowArchive(downloads_ / "hl1-stop.zip");

    Observed observed;
    observed.stopAt = GetParam().stopAt;
    EXPECT_EQ(COR_CANCELLED, InstallArchiveAsWithObserver(archive.c_str(), nullptr, kUser, nullptr, observed.Observer()));
    // If no report matched, the install would run to its end and the checks below would say
    // nothing about stopping.
    ASSERT_TRUE(observed.stopped) << "the observer never had the chance";
    // Read straight after the install, because the next install replaces it.
    EXPECT_EQ(COR_CANCELLED, CorLastStatus(nullptr));
    EXPECT_FALSE(IsListed("hl1-stop.zip"));
    EXPECT_FALSE(PathExists(UserFolder() + "\\hl1-stop.zip"));
    EXPECT_FALSE(PathExists(GoldSrcTarget("hl1-stop.zip")));
    EXPECT_EQ(std::vector<std::string>(), ScratchLeftovers());
    EXPECT_EQ(0, RunningProcessesNamed("7zr.exe")) << "7zr outlived the stop";
    // Nothing is asked after the stop.
    EXPECT_TRUE(observed.stopAt(observed.reports.back()));
}

INSTANTIATE_TEST_SUITE_P(Phases, InstallStopTest, testing::ValuesIn(kStopCases),
                         [](const testing::TestParamInfo<StopCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

// Stopped while placing, before finishing: what was placed is removed
// again and nothing is listed; the extracted rest goes meanwhile.
TEST_F(InstallCausesTest, StopWhilePlacingTakesBackWhatWasPlaced)
{
    const std::string archive =
        MakeArchive("hl1-placing.7z", {FixtureFile("maps\\a.bsp", "a"), FixtureFile("maps\\b.bsp", "b"),
                                       FixtureFile("sound\\c.wav", "c")},
                    "-t7z");
    const std::string target = GoldSrcTarget("hl1-placing.7z");
    Observed observed;
    // One of the three files is in place and two are still to come, so there is something to take
    // back as well as something left in the extract folder.
    observed.stopAt = [](const WorkProgress& p) { return p.phase == WorkPhase::kPlacing && p.done == 1; };
    EXPECT_EQ(COR_CANCELLED, InstallArchiveAsWithObserver(archive.c_str(), nullptr, kUser, nullptr, observed.Observer()));
    EXPECT_EQ(COR_CANCELLED, CorLastStatus(nullptr));
    EXPECT_FALSE(IsListed("hl1-placing.7z"));
    EXPECT_FALSE(PathExists(target));
    EXPECT_FALSE(PathExists(UserFolder() + "\\hl1-placing.7z"));
    // Polled up to a limit instead of checked once, because the extract folder may still be on its
    // way out when the install returns.
    EXPECT_TRUE(WaitUntil([&] { return ScratchLeftovers().empty(); }, 10000));
}

// ---- Causes ----

struct CauseCase {
    const char* name;
    const char* archive;
    // Creates the archive at path; downloads is where the tree it is packed from goes.
    std::function<void(const std::string& path, const ScratchFolder& downloads)> make;
    const char* password;
    // What InstallArchive returns, which is coarser than the cause: a damaged archive and a
    // missing password both return COR_INSTALL_EXTRACT_FAILED, and only CorLastStatus tells them
    // apart.
    int status;
    int cause;
    // What the cause is about: the archive's name for most cases, the short name of the game when
    // that game is not installed.
    const char* subject;
};

void Make7z(const std::string& path, const ScratchFolder& downloads, const std::vector<FixtureItem>& items,
            const std::string& switches)
{
    // The tree is named after the archive, so archives in one folder do not mix their files:
    // hl1-cut.7z is packed from tree-of-hl1-cut.7z. A path without a backslash works too, since
    // npos + 1 is 0 and the whole path is taken.
    const std::string tree = downloads / ("tree-of-" + path.substr(path.rfind('\\') + 1));
    WriteFixtureTree(tree, items);
    // A failed ASSERT leaves only this function. The caller goes on, and its own checks then run
    // against a missing archive.
    ASSERT_EQ(0, MakeArchiveWith7zr(path, tree, switches));
}

// A real archive cut off half-way, as an interrupted download leaves it.
void MakeCutOff(const std::string& path, const ScratchFolder& downloads, const std::string& switches)
{
    // Noise keeps the archive near 400000 bytes, so the cut at half falls far inside the packed
    // data. Both formats keep their directory at the end, so the half that remains has lost it.
    Make7z(path + ".whole", downloads,
           {FixtureFile("maps\\a.bsp", Noise(200000, 7)), FixtureFile("sound\\b.wav", Noise(200000, 8))}, switches);
    const std::string whole = ReadFileBytes(path + ".whole");
    WriteTextFile(path, whole.substr(0, whole.size() / 2));
}

const std::vector<FixtureItem> kLockedItems = {FixtureFile("maps\\a.bsp", "locked map"), FixtureFile("readme.txt", "hi")};

// A password alone encrypts the contents and leaves the names readable, so an install without it
// fails with COR_PASSWORD_NEEDED. With -mhe=on the names are encrypted too, and the cause is
// COR_HEADERS_ENCRYPTED. A wrong password gives COR_WRONG_PASSWORD either way.
const CauseCase kCauseCases[] = {
    {"no_game_prefix", "bundle.7z",
     [](const std::string& p, const ScratchFolder& d) { Make7z(p, d, {FixtureFile("maps\\a.bsp")}, "-t7z"); },
     nullptr, -1, COR_UNKNOWN_GAME, "bundle.7z"},
    {"game_not_installed", "swarm-bundle.7z",
     [](const std::string& p, const ScratchFolder& d) { Make7z(p, d, {FixtureFile("maps\\a.bsp")}, "-t7z"); },
     nullptr, -1, COR_GAME_NOT_INSTALLED, "swarm"},
    // Steam lists the game but has not installed it: its mods would not start.
    {"game_listed_but_not_installed", "hl2-ep1-outpost.7z",
     [](const std::string& p, const ScratchFolder& d) { Make7z(p, d, {FixtureFile("maps\\a.bsp")}, "-t7z"); },
     nullptr, -1, COR_GAME_NOT_INSTALLED, "hl2ep1"},
    {"nothing_to_install", "hl1-notes.7z",
     [](const std::string& p, const ScratchFolder& d) { Make7z(p, d, {FixtureFile("readme.txt")}, "-t7z"); },
     nullptr, -1, COR_NOTHING_TO_INSTALL, "hl1-notes.7z"},
    {"cut_off_7z", "hl1-cut.7z",
     [](const std::string& p, const ScratchFolder& d) { MakeCutOff(p, d, "-t7z -mx=1"); },
     nullptr, COR_INSTALL_EXTRACT_FAILED, COR_ARCHIVE_DAMAGED, "hl1-cut.7z"},
    {"cut_off_zip", "hl1-cut.zip",
     [](const std::string& p, const ScratchFolder& d) { MakeCutOff(p, d, "-tzip"); },
     nullptr, COR_INSTALL_EXTRACT_FAILED, COR_ARCHIVE_DAMAGED, "hl1-cut.zip"},
    {"encrypted_7z_without_password", "hl1-locked.7z",
     [](const std::string& p, const ScratchFolder& d) { Make7z(p, d, kLockedItems, "-t7z -pOpen-Sesame"); },
     nullptr, COR_INSTALL_EXTRACT_FAILED, COR_PASSWORD_NEEDED, "hl1-locked.7z"},
    {"encrypted_zip_without_password", "hl1-locked.zip",
     [](const std::string& p, const ScratchFolder& d) { Make7z(p, d, kLockedItems, "-tzip -pOpen-Sesame"); },
     nullptr, COR_INSTALL_EXTRACT_FAILED, COR_PASSWORD_NEEDED, "hl1-locked.zip"},
    {"encrypted_zip_wrong_password", "hl1-locked2.zip",
     [](const std::string& p, const ScratchFolder& d) { Make7z(p, d, kLockedItems, "-tzip -pOpen-Sesame"); },
     "wrong", COR_INSTALL_EXTRACT_FAILED, COR_WRONG_PASSWORD, "hl1-locked2.zip"},
    {"encrypted_7z_wrong_password", "hl1-locked2.7z",
     [](const std::string& p, const ScratchFolder& d) { Make7z(p, d, kLockedItems, "-t7z -pOpen-Sesame"); },
     "wrong", COR_INSTALL_EXTRACT_FAILED, COR_WRONG_PASSWORD, "hl1-locked2.7z"},
    {"headers_encrypted_without_password", "hl1-hidden.7z",
     [](const std::string& p, const ScratchFolder& d) { Make7z(p, d, kLockedItems, "-t7z -pOpen-Sesame -mhe=on"); },
     nullptr, COR_INSTALL_EXTRACT_FAILED, COR_HEADERS_ENCRYPTED, "hl1-hidden.7z"},
    {"headers_encrypted_wrong_password", "hl1-hidden2.7z",
     [](const std::string& p, const ScratchFolder& d) { Make7z(p, d, kLockedItems, "-t7z -pOpen-Sesame -mhe=on"); },
     "wrong", COR_INSTALL_EXTRACT_FAILED, COR_WRONG_PASSWORD, "hl1-hidden2.7z"},
};

class InstallCauseTest : public InstallCausesTest, public testing::WithParamInterface<CauseCase> {};

// Builds the archive, installs it and reads status, cause and subject before any other install can
// replace them. A failed install must also leave no record and no scratch files.
TEST_P(InstallCauseTest, FailsWithItsStatusAndCause)
{
    const CauseCase& c = GetParam();
    const std::string archive = downloads_ / c.archive;
    c.make(archive, downloads_);

    EXPECT_EQ(c.status, InstallArchive(archive.c_str(), kUser, c.password, nullptr, nullptr));
    EXPECT_EQ(c.cause, CorLastStatus(nullptr));
    EXPECT_EQ(c.subject, LastSubject());
    EXPECT_FALSE(IsListed(c.archive));
    EXPECT_EQ(std::vector<std::string>(), ScratchLeftovers());
}

INSTANTIATE_TEST_SUITE_P(Archives, InstallCauseTest, testing::ValuesIn(kCauseCases),
                         [](const testing::TestParamInfo<CauseCase>& param) {
                             return ParamName(param.index, param.param.name);
                         });

TEST_F(InstallCausesTest, UserNameThatIsNoFolderNameAndNoSteam)
{
    const std::string archive = downloads_ / "hl1-x.7z";
    // The archive itself is good, so the two failures below come from the user name and from the
    // missing Steam; the last install proves it by succeeding with the same file.
    Make7z(archive, downloads_, {FixtureFile("maps\\a.bsp")}, "-t7z");

    EXPECT_EQ(-1, InstallArchive(archive.c_str(), "a\\b", nullptr, nullptr, nullptr));
    EXPECT_EQ(COR_UNKNOWN_USER, CorLastStatus(nullptr));
    EXPECT_EQ("a\\b", LastSubject());

    steam_.UnregisterSteam();
    EXPECT_EQ(-1, InstallArchive(archive.c_str(), kUser, nullptr, nullptr, nullptr));
    EXPECT_EQ(COR_NO_STEAM, CorLastStatus(nullptr));
    // Steam must be registered again before the last install, which has to succeed to show that a
    // success clears both cause and subject.
    steam_.RegisterSteam();

    // Each call starts without the cause of the one before.
    EXPECT_EQ(0, InstallArchive(archive.c_str(), kUser, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, CorLastStatus(nullptr));
    EXPECT_EQ("", LastSubject());
}

// ---- One installed name, one archive ----

class NameTakenTest : public InstallCausesTest {
protected:
    // Adds a second user, alyx, to the fixture. The base class clears only the records of gordon,
    // so those of alyx are removed here and in TearDown.
    void SetUp() override
    {
        InstallCausesTest::SetUp();
        RemoveTree(TakeText(CorOSServices::GetInstallDataFolder("alyx")));
    }
    void TearDown() override
    {
        RemoveTree(TakeText(CorOSServices::GetInstallDataFolder("alyx")));
        InstallCausesTest::TearDown();
    }

    // Counts the records the library lists for an archive. The target folder has a record of its
    // own, so an archive with three maps gives 4.
    static int MapCount(const std::string& installedName)
    {
        InstalledMapRecord* maps = nullptr;
        const int count = GetListOfMapsForArchive(kUser, installedName.c_str(), &maps);
        FreeCorMapList(maps, count);
        return count;
    }
    // CorInstall for user, with the game named when given.
    static int CorInstallAs(const std::string& archive, const char* user, const char* game = nullptr)
    {
        // Starting from zeros leaves each option not set below at null or zero. The size tells the
        // library which layout of the structure the caller was built with.
        CorInstallOptions options = {};
        options.size = sizeof options;
        options.archive = archive.c_str();
        options.user = user;
        options.game = game;
        // Starts as null, so CorFree gets a defined pointer even when the install is refused and
        // sets no name.
        char* installed = nullptr;
        const int status = CorInstall(&options, &installed);
        CorFree(installed);
        return status;
    }
    TreeSnapshot Snapshot() const { return TakeTreeSnapshot(steamFolder_.Path()); }
};

// Another archive under the same installed name is refused before anything
// is written, naming the name; the same archive again repairs it.
TEST_F(NameTakenTest, AnotherArchiveUnderATakenNameIsRefusedAndTheSameOneRepairs)
{
    const std::vector<FixtureItem> threeMaps = {FixtureFile("maps\\a.bsp", "a"), FixtureFile("maps\\b.bsp", "b"),
                                                FixtureFile("maps\\c.bsp", "c")};
    const std::string first = MakeArchive("hl1-mix.zip", threeMaps, "-tzip");
    ASSERT_EQ(0, InstallArchive(first.c_str(), kUser, nullptr, nullptr, nullptr));
    ASSERT_EQ(4, MapCount("hl1-mix.zip")); // the target folder and three maps
    const std::string userRecords = UserFolder() + "\\hl1-mix.zip";
    // Taken after the first install and compared after both refusals. The user's records are
    // compared by a snapshot of their own, as a refusal must touch neither tree.
    const TreeSnapshot steamBefore = Snapshot();
    const TreeSnapshot recordsBefore = TakeTreeSnapshot(userRecords);

    // Named after its game's prefix, mix.zip becomes hl1-mix.zip too.
    const std::string other = MakeArchive("mix.zip", {FixtureFile("maps\\d.bsp", "d")}, "-tzip");
    EXPECT_EQ(COR_NAME_TAKEN, CorInstallAs(other, kUser, "hl"));
    EXPECT_EQ("hl1-mix.zip", LastSubject());
    // The same file name with other bytes.
    const ScratchFolder elsewhere("elsewhere");
    Make7z(elsewhere / "hl1-mix.zip", elsewhere, {FixtureFile("maps\\d.bsp", "another d")}, "-tzip");
    // This interface returns a plain -1 and leaves the reason to CorLastStatus, whereas CorInstall
    // above returned COR_NAME_TAKEN itself.
    EXPECT_EQ(-1, InstallArchive((elsewhere / "hl1-mix.zip").c_str(), kUser, nullptr, nullptr, nullptr));
    EXPECT_EQ(COR_NAME_TAKEN, CorLastStatus(nullptr));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(steamBefore, Snapshot()));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(recordsBefore, TakeTreeSnapshot(userRecords)));
    EXPECT_EQ(4, MapCount("hl1-mix.zip"));

    // Deletes one installed map so that the repair has something to do. The count must still be 4
    // afterwards: installing again must not list the same maps twice.
    RemoveTree(GoldSrcTarget("hl1-mix.zip") + "\\maps\\b.bsp");
    EXPECT_EQ(0, InstallArchive(first.c_str(), kUser, nullptr, nullptr, nullptr));
    EXPECT_EQ("b", ReadFileBytes(GoldSrcTarget("hl1-mix.zip") + "\\maps\\b.bsp"));
    EXPECT_EQ(4, MapCount("hl1-mix.zip"));
}

// A folder that users share (a mod in sourcemods) holds one archive: another
// user's install of another archive of that name is refused, of the same
// archive it is not.
TEST_F(NameTakenTest, SharedTargetFolderOfAnotherUsersOtherArchiveIsRefused)
{
    const std::string first = MakeArchive("hl2-shared.7z", {FixtureFile("mod\\gameinfo.txt", "\"GameInfo\" {}"),
                                                            FixtureFile("mod\\maps\\a.bsp", "a")}, "-t7z");
    ASSERT_EQ(COR_OK, CorInstallAs(first, "alyx"));
    const TreeSnapshot steamBefore = Snapshot();

    const ScratchFolder elsewhere("elsewhere-shared");
    Make7z(elsewhere / "hl2-shared.7z", elsewhere,
           {FixtureFile("other\\gameinfo.txt", "\"GameInfo\" { }"), FixtureFile("other\\maps\\z.bsp", "z")}, "-t7z");
    // gordon has no record of this name, so the refusal can only come from the folder that the
    // install of alyx already fills.
    EXPECT_EQ(COR_NAME_TAKEN, CorInstallAs(elsewhere / "hl2-shared.7z", kUser));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(steamBefore, Snapshot()));
    EXPECT_FALSE(IsListed("hl2-shared.7z"));

    EXPECT_EQ(COR_OK, CorInstallAs(first, kUser));
    EXPECT_TRUE(IsListed("hl2-shared.7z"));
}

TEST(InstallCauseDeepTarget, PlacedPathOf260CharactersNamesThatPath)
{
    const ScratchFolder steamFolder("steam-" + std::string(70, 's'));
    const SteamSandbox steam(steamFolder.Path());
    const ScratchFolder downloads("downloads");
    const std::string target = steam.SourceModsFolder() + "\\hl2-deep.zip";
    const std::string name = std::string(260 - target.size() - 1 - 9, 'd') + ".bsp";
    WriteStoredZip(downloads / "hl2-deep.zip", {FixtureFile("maps\\" + name, "deep"), FixtureFile("materials\\x.vmt")});

    EXPECT_EQ(-1, InstallArchive((downloads / "hl2-deep.zip").c_str(), kUser, nullptr, nullptr, nullptr));
    EXPECT_EQ(COR_PATH_TOO_LONG, CorLastStatus(nullptr));
    // The subject is the path as it would be placed, with the folder spelled Maps although the
    // archive says maps.
    EXPECT_EQ(target + "\\Maps\\" + name, LastSubject());
    EXPECT_EQ(260u, LastSubject().size());
}

} // namespace
