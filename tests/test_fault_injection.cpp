// Faults a user's machine can throw at the library: 7-Zip missing, no
// temporary or application-data folder, no Steam, folders and record files
// that cannot be written, a full disk, a process killed while it rewrites a
// record file. Each ends with a clear status, leaves earlier records byte for
// byte and writes nothing where it should not.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ChildTestRun.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "FolderTree.h"
#include "GameRootFolder.h"
#include "InstallLogFile.h"
#include "LoopbackHttpServer.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "TextLines.h"
#include "TreeSnapshot.h"
#include "ZipWriter.h"
#include "corworks.h"

namespace {

const char kUser[] = "gordon";

std::string Variable(const char* name)
{
    char value[32767];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

// Sets an environment variable for one scope (an empty value removes it) and
// makes the library read the temporary folder again on both ends.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : mName(name), mOld(Variable(name))
    {
        Set(value);
    }
    ~ScopedVariable() { Set(mOld); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::string& value)
    {
        SetEnvironmentVariableA(mName, value.empty() ? nullptr : value.c_str());
        CorOSServices::CleanData();
    }

    const char* mName;
    std::string mOld;
};

std::string UserFolder()
{
    return TakeText(CorOSServices::GetInstallDataFolder(kUser));
}

std::string RecordFile(const std::string& installedName)
{
    return UserFolder() + "\\" + installedName + "\\Files";
}

class FaultTest : public testing::Test {
protected:
    void SetUp() override { RemoveTree(UserFolder()); }
    void TearDown() override { RemoveTree(UserFolder()); }

    // A loose map pack for Half-Life, made without 7-Zip.
    std::string MakePack(const std::string& name, const std::string& map = "map")
    {
        const std::string archive = mDownloads / name;
        WriteStoredZip(archive, {FixtureFile("a.bsp", map), FixtureFile("readme.txt", "read me")});
        return archive;
    }

    static std::string Target(const std::string& installedName)
    {
        return TakeText(GetGameRootFolder("hl", kUser)) + "\\" + installedName;
    }

    static int Install(const std::string& archive)
    {
        return InstallArchive(archive.c_str(), kUser, nullptr, nullptr, nullptr);
    }

    // An installation made before the fault, whose records and files must
    // come through it unchanged.
    void InstallEarlier()
    {
        ASSERT_EQ(0, Install(MakePack("hl1-earlier.zip", "earlier")));
        mEarlierRecords = ReadFileBytes(RecordFile("hl1-earlier.zip"));
        ASSERT_NE("", mEarlierRecords);
    }

    void ExpectEarlierIntact() const
    {
        EXPECT_EQ(mEarlierRecords, ReadFileBytes(RecordFile("hl1-earlier.zip")));
        EXPECT_EQ("earlier", ReadFileBytes(Target("hl1-earlier.zip") + "\\maps\\a.bsp"));
    }

    ScratchFolder mSteamFolder{"steam"};
    SteamSandbox mSteam{mSteamFolder.Path()};
    ScratchFolder mDownloads{"downloads"};
    std::string mEarlierRecords;
};

// Run only as a child whose search path holds no 7zr.exe: the library finds
// its programs once for the life of a process.
TEST(SevenZipChild, DISABLED_Missing)
{
    const std::string downloads = TestRunFolder() + "\\downloads";
    const TreeSnapshot before = TakeDriveSnapshot();
    // Nothing can be listed: the archive has no content, hence no target.
    for (const char* name : {"hl1-new.zip", "hl1-earlier.zip"})
        EXPECT_EQ(-1, InstallArchive((downloads + "\\" + name).c_str(), kUser, nullptr, nullptr, nullptr)) << name;
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeDriveSnapshot()));
}

TEST_F(FaultTest, WithoutSevenZipNothingIsInstalledAndEarlierInstallsStay)
{
    InstallEarlier();
    MakePack("hl1-new.zip");
    ChildTestRun child("SevenZipChild.DISABLED_Missing", {{"PATH", SearchPathWithout("7zr.exe")}});
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.Wait(120000));
    EXPECT_TRUE(child.Passed()) << child.Output();
    ExpectEarlierIntact();
}

// The listing reads the user folder itself: it needs no temporary folder.
TEST_F(FaultTest, WithoutATemporaryFolderNothingIsInstalledAndEarlierInstallsStayListed)
{
    InstallEarlier();
    const std::string archive = MakePack("hl1-new.zip");
    for (const std::string& temp : {std::string(), mDownloads / "no such folder"}) {
        SCOPED_TRACE("TEMP=" + temp);
        const TreeSnapshot before = TakeDriveSnapshot();
        {
            const ScopedVariable variable("TEMP", temp);
            EXPECT_EQ(-1, Install(archive));
            char** names = nullptr;
            ASSERT_EQ(2, GetListOfInstalledArchives(&names, kUser));
            EXPECT_EQ("hl1-earlier.zip", std::string(names[0]));
            FreeCorLineList(names);
        }
        EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeDriveSnapshot()));
    }
    ExpectEarlierIntact();
}

// Run only as children, whose environment the parent chose before the
// library could cache the install-data root.
class ApplicationDataChild : public testing::Test {
protected:
    int Install() { return InstallArchive(mArchive.c_str(), kUser, nullptr, nullptr, nullptr); }

    ScratchFolder mSteamFolder{"child-steam"};
    SteamSandbox mSteam{mSteamFolder.Path()};
    std::string mArchive = mSteamFolder / "hl1-child.zip";
};

TEST_F(ApplicationDataChild, DISABLED_Unset)
{
    WriteStoredZip(mArchive, {FixtureFile("a.bsp", "map"), FixtureFile("readme.txt")});
    const TreeSnapshot before = TakeDriveSnapshot();
    EXPECT_EQ(-1, Install());
    char** names = nullptr;
    EXPECT_EQ(0, GetListOfInstalledArchives(&names, kUser));
    EXPECT_EQ(nullptr, names);
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeDriveSnapshot()));
}

// A missing application-data folder is made, as on a first start.
TEST_F(ApplicationDataChild, DISABLED_Missing)
{
    WriteStoredZip(mArchive, {FixtureFile("a.bsp", "map"), FixtureFile("readme.txt")});
    EXPECT_EQ(0, Install());
    EXPECT_TRUE(PathExists(Variable("appdata") + "\\Corvan\\Installed\\gordon\\hl1-child.zip\\Files"));
    char** names = nullptr;
    EXPECT_EQ(2, GetListOfInstalledArchives(&names, kUser));
    EXPECT_EQ("hl1-child.zip", std::string(names[0]));
    for (int i = 0; i < 3; ++i)
        FreeCorInstalledFile(reinterpret_cast<void**>(&names[i]));
    FreeCorInstalledFile(reinterpret_cast<void**>(&names));
}

TEST_F(FaultTest, ApplicationDataUnsetOrMissing)
{
    const std::string missing = mDownloads / "no such appdata";
    const std::pair<const char*, std::string> cases[] = {{"ApplicationDataChild.DISABLED_Unset", ""},
                                                         {"ApplicationDataChild.DISABLED_Missing", missing}};
    for (const auto& c : cases) {
        ChildTestRun child(c.first, {{"appdata", c.second}});
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.Wait(120000));
        EXPECT_TRUE(child.Passed()) << child.Output();
    }
}

TEST_F(FaultTest, WithoutSteamNothingIsInstalledAndEarlierInstallsStay)
{
    InstallEarlier();
    const std::string modArchive = mDownloads / "hl2-mod.zip";
    WriteStoredZip(modArchive, {FixtureFile("mymod\\gameinfo.txt", "\"GameInfo\"\r\n{\r\n}\r\n"), FixtureFile("mymod\\maps\\a.bsp")});
    const std::string pack = MakePack("hl1-new.zip");
    mSteam.UnregisterSteam();
    const TreeSnapshot before = TakeDriveSnapshot();
    EXPECT_EQ(-1, Install(pack));
    EXPECT_EQ(-1, Install(modArchive));
    EXPECT_EQ("<null>", TakeText(GetMapsPathForGame("hl")));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeDriveSnapshot()));
    mSteam.RegisterSteam();
    ExpectEarlierIntact();
}

TEST_F(FaultTest, FileInPlaceOfTheTargetFolderIsLeftAndNothingIsRecorded)
{
    InstallEarlier();
    const std::string archive = MakePack("hl1-blocked.zip");
    WriteTextFile(Target("hl1-blocked.zip"), "a file of the target's name");
    const TreeSnapshot before = TakeDriveSnapshot();
    EXPECT_EQ(-1, Install(archive));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeDriveSnapshot()));
    EXPECT_EQ("a file of the target's name", ReadFileBytes(Target("hl1-blocked.zip")));
    ExpectEarlierIntact();
}

// The records could not be written: an install that went ahead could never
// be listed or uninstalled.
TEST_F(FaultTest, FileInPlaceOfTheRecordFolderStopsTheInstallBeforeAnythingIsPlaced)
{
    InstallEarlier();
    const std::string archive = MakePack("hl1-unrecorded.zip");
    WriteTextFile(UserFolder() + "\\hl1-unrecorded.zip", "a file of the archive folder's name");
    const TreeSnapshot before = TakeDriveSnapshot();
    EXPECT_EQ(-1, Install(archive));
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeDriveSnapshot()));
    ExpectEarlierIntact();
}

TEST_F(FaultTest, ReadOnlyRecordFileIsNotRewritten)
{
    InstallEarlier();
    const std::string records = RecordFile("hl1-earlier.zip");
    SetFileAttributesA(records.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(-2, SetMapAsPlayed("hl1-earlier.zip", "a.bsp", kUser));
    EXPECT_EQ(-2, SetRatingForMap("hl1-earlier.zip", "a.bsp", kUser, 5));
    SetFileAttributesA(records.c_str(), FILE_ATTRIBUTE_NORMAL);
    ExpectEarlierIntact();
    EXPECT_FALSE(PathExists(records + ".new"));
}

// The 2 MB file system that tests/small-disk.sh mounts, as a Windows path;
// empty when this machine cannot mount one.
std::string SmallDisk()
{
    std::string path = Variable("COR_SMALL_DISK");
    if (path.empty())
        return "";
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    path = "Z:" + path;
    ULARGE_INTEGER total = {};
    const unsigned long long kSmall = 16ull << 20;
    return GetDiskFreeSpaceExA(path.c_str(), nullptr, &total, nullptr) && total.QuadPart < kSmall ? path : "";
}

// 3 MB that no compression shrinks, more than the small disk holds.
std::string Noise()
{
    std::string noise(3 << 20, '\0');
    unsigned state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return noise;
}

TEST_F(FaultTest, DiskFullDuringExtractionFailsTheInstallAndKeepsTheEarlierOne)
{
    const std::string disk = SmallDisk();
    if (disk.empty())
        GTEST_SKIP() << "no small file system to fill (tests/small-disk.sh could not mount one)";
    // An archive too big to extract there, installed once already (another
    // archive under its name would be refused before extracting).
    const std::string archive = mDownloads / "hl1-big.zip";
    WriteStoredZip(archive, {FixtureFile("a.bsp", Noise()), FixtureFile("readme.txt")});
    ASSERT_EQ(0, Install(archive));
    const std::string earlierRecords = ReadFileBytes(RecordFile("hl1-big.zip"));
    const std::string temp = disk + "\\temp";
    CreateFolder(temp);
    const TreeSnapshot before = TakeDriveSnapshot();
    {
        const ScopedVariable variable("TEMP", temp);
        EXPECT_EQ(e7Z_EXTRACT_FAILED, Install(archive));
    }
    EXPECT_EQ(std::vector<std::string>(), TreeChanges(before, TakeDriveSnapshot()));
    // The extract folder is gone again: the disk has its room back.
    EXPECT_EQ((TreeSnapshot{{temp + "\\dir_", "folder"}}), TakeTreeSnapshot(temp));
    EXPECT_EQ(earlierRecords, ReadFileBytes(RecordFile("hl1-big.zip")));
    EXPECT_EQ(Noise(), ReadFileBytes(Target("hl1-big.zip") + "\\maps\\a.bsp"));
    RemoveTree(temp);
}

// Extracted on another volume, the files are placed across it: a folder
// that cannot be renamed there is copied, a file is moved by a copy; each
// move has its line in the log, and no command is started for it.
TEST_F(FaultTest, PlacementAcrossVolumesCopiesWhatCannotBeRenamed)
{
    const std::string disk = SmallDisk();
    if (disk.empty())
        GTEST_SKIP() << "no small file system to extract on (tests/small-disk.sh could not mount one)";
    const std::string archive = mDownloads / "hl1-across.zip";
    WriteStoredZip(archive, {FixtureFile("maps\\a.bsp", "map"), FixtureFile("sound\\amb\\wind.wav", "wind"),
                             FixtureFile("sound\\amb\\rain.wav", "rain"), FixtureFile("readme.txt", "read me")});
    const std::string temp = disk + "\\temp";
    CreateFolder(temp);
    std::string log;
    {
        const ScopedVariable variable("TEMP", temp);
        InstallLogFile logFile(mDownloads / "across.log");
        EXPECT_EQ(0, Install(archive));
        log = logFile.Text();
    }
    const std::string target = Target("hl1-across.zip");
    EXPECT_EQ("map", ReadFileBytes(target + "\\maps\\a.bsp"));
    EXPECT_EQ("wind", ReadFileBytes(target + "\\sound\\amb\\wind.wav"));
    EXPECT_EQ("rain", ReadFileBytes(target + "\\sound\\amb\\rain.wav"));
    EXPECT_EQ("read me", ReadFileBytes(target + "\\readme.txt"));
    size_t moves = 0;
    for (const std::string& line : SplitLines(log)) {
        const bool isMove = line.rfind("Moved ", 0) == 0 || line.rfind("Copied folder ", 0) == 0;
        moves += isMove ? 1 : 0;
        if (isMove) {
            EXPECT_NE(std::string::npos, line.find("\" to \"" + target + "\\")) << line;
        }
        EXPECT_EQ(std::string::npos, line.find("Not placed")) << line;
        EXPECT_FALSE(line.rfind("Running command: ", 0) == 0 && line.find("7zr") == std::string::npos) << line;
    }
    EXPECT_LE(2u, moves) << log;
    EXPECT_NE(std::string::npos, log.find("Copied folder \"" + temp)) << log;
    EXPECT_EQ((TreeSnapshot{{temp + "\\dir_", "folder"}}), TakeTreeSnapshot(temp));
    RemoveTree(temp);
}

TEST_F(FaultTest, DownloadIntoAMissingOrFullFolderFails)
{
    LoopbackHttpServer server;
    HttpResource resource;
    resource.path = "/big.bsp";
    resource.content = Noise();
    resource.size = static_cast<long long>(resource.content.size());
    server.Serve(resource);
    const std::string url = server.Url("/big.bsp");

    EXPECT_EQ(-1, DownloadFile(url.c_str(), (mDownloads / "no such folder\\big.bsp").c_str(), nullptr, 0));
    EXPECT_FALSE(PathExists(mDownloads / "no such folder"));

    const std::string disk = SmallDisk();
    if (disk.empty())
        GTEST_SKIP() << "no small file system to fill (tests/small-disk.sh could not mount one)";
    const std::string path = disk + "\\big.bsp";
    EXPECT_EQ(CURLE_WRITE_ERROR, DownloadFile(url.c_str(), path.c_str(), nullptr, 0));
    DeleteFileA(path.c_str());
}

// Rewrites the ratings of an installation, alternating between two values,
// until it is killed.
const char kRewritten[] = "hl1-rewritten.zip";

TEST(FaultChild, DISABLED_RewriteRecordsForever)
{
    for (int rating = 1;; rating = 3 - rating)
        SetRatingForMap(kRewritten, "a.bsp", kUser, rating);
}

// Waits (a minute at most) until the file holds content; false when it
// never did.
bool WaitForContent(const std::string& path, const std::string& content)
{
    for (int waited = 0; waited < 60000; waited += 50) {
        if (ReadFileBytes(path) == content)
            return true;
        Sleep(50);
    }
    return false;
}

TEST_F(FaultTest, RecordFileKilledWhileRewrittenIsEitherOldOrNew)
{
    const std::string records = RecordFile(kRewritten);
    std::string targetRecord = RecordBytes("C:\\games\\x");
    // Enough records that a rewrite takes a while to write.
    std::string body;
    for (int i = 0; i < 2000; ++i)
        body += RecordBytes("C:\\games\\x\\maps\\m" + std::to_string(i) + ".bsp");
    const std::string ratedOne = targetRecord + RecordBytes("C:\\games\\x\\maps\\a.bsp", kNeverPlayed, "1") + body;
    const std::string ratedTwo = targetRecord + RecordBytes("C:\\games\\x\\maps\\a.bsp", kNeverPlayed, "2") + body;
    WriteTextFile(records, ratedOne);

    std::srand(GetTickCount());
    bool changed = false;
    for (int run = 0; run < 6; ++run) {
        const std::string before = ReadFileBytes(records);
        ChildTestRun child("FaultChild.DISABLED_RewriteRecordsForever");
        ASSERT_TRUE(child.Started());
        // A child starts slowly under load: kill it only once it is rewriting.
        // The file left after the kill is either rating: which one is chance.
        changed = WaitForContent(records, before == ratedOne ? ratedTwo : ratedOne) || changed;
        Sleep(std::rand() % 500);
        child.Kill();
        const std::string now = ReadFileBytes(records);
        EXPECT_TRUE(now == ratedOne || now == ratedTwo) << "run " << run << ": " << now.size() << " bytes";
    }
    EXPECT_TRUE(changed) << "the child never rewrote the records";
}

// An install killed at any moment: either nothing is listed and nothing is
// in its target, or it is listed and UninstallArchive removes all of it.
const char kKilled[] = "hl2-killed.zip";

std::string KilledArchive()
{
    return TestRunFolder() + "\\killed\\" + kKilled;
}

TEST(FaultChild, DISABLED_InstallKilledArchive)
{
    EXPECT_EQ(0, InstallArchive(KilledArchive().c_str(), kUser, nullptr, nullptr, nullptr));
}

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const FolderItem& item : ListFolder(folder))
        names.push_back(item.name);
    return names;
}

bool IsListed(const char* installedName)
{
    char** names = nullptr;
    const int count = GetListOfInstalledArchives(&names, kUser);
    bool listed = false;
    for (int i = 0; i < count; ++i) {
        listed = listed || std::string(names[i]) == installedName;
        FreeCorInstalledFile(reinterpret_cast<void**>(&names[i]));
    }
    FreeCorInstalledFile(reinterpret_cast<void**>(&names));
    return listed;
}

// The deletions of an uninstall run on after it returned.
bool WaitUntilGone(const std::string& path)
{
    for (int waited = 0; waited < 120000 && PathExists(path); waited += 50)
        Sleep(50);
    return !PathExists(path);
}

TEST_F(FaultTest, InstallKilledAtAnyMomentIsEitherAbsentOrRemovable)
{
    std::vector<FixtureItem> items = {FixtureFile("maps\\a.bsp", "map a"), FixtureFile("maps\\a.nav", "nav")};
    for (int file = 0; file < 30; ++file)
        items.push_back(FixtureFile("materials\\killed\\m" + std::to_string(file) + ".vmt", "vmt"));
    CreateFolder(TestRunFolder() + "\\killed");
    WriteStoredZip(KilledArchive(), items);
    const std::string target = mSteam.SourceModsFolder() + "\\" + kKilled;
    const std::string archiveFolder = UserFolder() + "\\" + kKilled;

    // One whole install gives the time over which to spread the kills.
    const DWORD started = GetTickCount();
    {
        ChildTestRun child("FaultChild.DISABLED_InstallKilledArchive");
        ASSERT_TRUE(child.Wait(300000));
        ASSERT_TRUE(child.Passed()) << child.Output();
    }
    const DWORD duration = GetTickCount() - started;
    ASSERT_EQ(0, UninstallArchive(kKilled, kUser));
    ASSERT_TRUE(WaitUntilGone(target) && WaitUntilGone(archiveFolder));

    std::srand(GetTickCount());
    int listedRuns = 0;
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        {
            ChildTestRun child("FaultChild.DISABLED_InstallKilledArchive");
            ASSERT_TRUE(child.Started());
            Sleep(std::rand() % duration);
            child.Kill();
        }
        if (IsListed(kKilled)) {
            ++listedRuns;
            // Listed with its game and type, which the uninstall goes by.
            char* game = nullptr;
            EXPECT_EQ(4, GetArchiveTypeFromInstalledName(kKilled, &game, nullptr, kUser));
            EXPECT_EQ("hl2", TakeText(game));
            EXPECT_EQ(0, UninstallArchive(kKilled, kUser));
            EXPECT_TRUE(WaitUntilGone(target));
            EXPECT_TRUE(WaitUntilGone(archiveFolder));
        } else {
            EXPECT_TRUE(ListFolder(target).empty()) << "not listed, but files in " << target;
        }
        RemoveTree(target);
        RemoveTree(UserFolder());
    }
    RecordProperty("listed_runs", listedRuns);

    // What the killed children left in the temporary folder goes with the
    // next install of another process.
    {
        ChildTestRun child("FaultChild.DISABLED_InstallKilledArchive");
        ASSERT_TRUE(child.Wait(300000));
        EXPECT_TRUE(child.Passed()) << child.Output();
    }
    EXPECT_EQ(std::vector<std::string>(), NamesIn(std::string(CorOSServices::GetTempFolder()) + "\\dir_"));
    EXPECT_EQ(0, UninstallArchive(kKilled, kUser));
}

} // namespace
