// Hostile archives: names that would lead out of the target folder or that
// the command interpreter would act on, names Windows cannot hold, listings
// that lie, archives that are no archives, locked ones and huge ones. Each is
// installed for real; afterwards nothing outside the target folder, the
// records and the temporary folder has changed, the temporary folder holds
// nothing new, and every file the records name is there.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "GameRootFolder.h"
#include "InstallLogFile.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestText.h"
#include "TreeSnapshot.h"
#include "ZipWriter.h"
#include "corworks.h"

namespace {

const char kUser[] = "gordon";

std::string AppDataFolder()
{
    char folder[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("appdata", folder, MAX_PATH);
    return std::string(folder, length < MAX_PATH ? length : 0);
}

std::string UserFolder()
{
    return TakeText(CorOSServices::GetInstallDataFolder(kUser));
}

// The path lines of a record file (every fifth line, from the first).
std::vector<std::string> RecordedPaths(const std::string& installedName)
{
    std::vector<std::string> paths;
    const std::string records = ReadFileBytes(UserFolder() + "\\" + installedName + "\\Files");
    size_t line = 0;
    for (size_t start = 0; start < records.size(); ++line) {
        size_t end = records.find("\r\n", start);
        if (end == std::string::npos)
            end = records.size();
        if (line % 5 == 0)
            paths.push_back(records.substr(start, end - start));
        start = end + 2;
    }
    return paths;
}

class HostileArchiveTest : public testing::Test {
protected:
    void SetUp() override { RemoveTree(UserFolder()); }
    void TearDown() override { RemoveTree(UserFolder()); }

    static std::string Target(const std::string& installedName)
    {
        return TakeText(GetGameRootFolder("hl", kUser)) + "\\" + installedName;
    }

    // Installs the archive, expects the status, and checks what the install
    // left: writes only inside the target folder and the records, nothing
    // left in the temporary folder, and records that name the target and
    // files that are there. A refused install leaves nothing at all; one
    // that left entries out says so in the log.
    void InstallExpecting(const std::string& archive, int expected, const char* password = nullptr,
                          int expectedCause = 0)
    {
        const std::string installedName = archive.substr(archive.rfind('\\') + 1);
        const std::string target = Target(installedName);
        const std::string temp = CorOSServices::GetTempFolder();
        InstallLogFile log(mDownloads / "install.log");
        const TreeSnapshot before = TakeDriveSnapshot();

        EXPECT_EQ(expected, InstallArchive(archive.c_str(), kUser, password, nullptr, nullptr)) << log.Text();
        if (expectedCause != 0) {
            EXPECT_EQ(expectedCause, CorLastStatus(nullptr));
        }

        std::vector<std::string> changes = TreeChanges(before, TakeDriveSnapshot());
        // The extract folders' parent stays (every archive shares it); the log grows.
        for (const std::string& expectedChange : {"+ " + temp + "\\dir_", "* " + mDownloads / "install.log"})
            changes.erase(std::remove(changes.begin(), changes.end(), expectedChange), changes.end());
        const bool installed = expected == 0 || expected == COR_INSTALL_INCOMPLETE;
        const std::vector<std::string> allowed =
            installed ? std::vector<std::string>{target, AppDataFolder()} : std::vector<std::string>{};
        EXPECT_EQ(std::vector<std::string>(), ChangesOutside(changes, allowed)) << log.Text();
        if (!installed)
            return;
        if (expected == COR_INSTALL_INCOMPLETE) {
            EXPECT_NE(std::string::npos, log.Text().find("Not placed: \"")) << log.Text();
        }
        const std::vector<std::string> paths = RecordedPaths(installedName);
        ASSERT_FALSE(paths.empty());
        EXPECT_EQ(target, paths.front());
        for (const std::string& path : paths) {
            if (path.empty())
                continue;
            EXPECT_TRUE(Lower(path).compare(0, target.size() + 1, Lower(target) + "\\") == 0 || path == target) << path;
            EXPECT_TRUE(PathExists(path)) << "recorded but not placed: " << path;
        }
    }

    ScratchFolder mSteamFolder{"steam"};
    SteamSandbox mSteam{mSteamFolder.Path()};
    ScratchFolder mDownloads{"downloads"};
};

// One zip made byte by byte, so that its names are exactly the hostile ones.
// Each starts with a plain map at the top level, which must arrive and makes
// the archive a loose pack: every entry is placed on its own.
struct ZipCase {
    const char* name;
    std::vector<FixtureItem> entries;
    int expected;
    std::vector<std::string> placed; // below the target folder, besides maps\good.bsp
};

std::string Repeated(const std::string& text, size_t times)
{
    std::string result;
    while (times--)
        result += text;
    return result;
}

const ZipCase kZipCases[] = {
    {"leading_dotdot", {FixtureFile("..\\..\\evil.bsp"), FixtureFile("../../evil.wav"), FixtureFile("..\\evil.txt")}, COR_INSTALL_INCOMPLETE, {}},
    {"inner_dotdot", {FixtureFile("maps\\..\\..\\..\\evil.bsp"), FixtureFile("sound/../../evil.wav")}, COR_INSTALL_INCOMPLETE, {}},
    {"absolute", {FixtureFile("\\evil.bsp"), FixtureFile("/evil.wav"), FixtureFile("\\\\server\\share\\evil.txt")}, COR_INSTALL_INCOMPLETE, {}},
    {"drive", {FixtureFile("C:\\evil.bsp"), FixtureFile("C:evil.bsp"), FixtureFile("C:..\\evil.wav"), FixtureFile("Z:\\tmp\\evil.txt")}, COR_INSTALL_INCOMPLETE, {}},
    {"expanding_percent",
     {FixtureFile("maps\\%TEMP%.bsp"), FixtureFile("maps\\%TEMP:~0,0%x.bsp"), FixtureFile("sound\\%PATH:a=b%.wav"),
      FixtureFile("sound\\%CD%.wav"), FixtureFile("sound\\50%.wav"), FixtureFile("sound\\%NO_SUCH_VARIABLE%.wav")},
     COR_INSTALL_INCOMPLETE,
     {"sound\\50%.wav", "sound\\%no_such_variable%.wav"}},
    // A bundle's map name becomes a console command: only plain map names
    // are placed as maps; other files keep such names.
    {"command_characters",
     {FixtureFile("maps\\a^b.bsp"), FixtureFile("maps\\a&b.bsp"), FixtureFile("maps\\a!b!.bsp"), FixtureFile("maps\\(c).bsp"),
      FixtureFile("maps\\a|b.bsp"), FixtureFile("maps\\a<b.bsp"), FixtureFile("maps\\a>b.bsp"), FixtureFile("sound\\a^b&c!.wav")},
     COR_INSTALL_INCOMPLETE,
     {"maps\\(c).bsp", "sound\\a^b&c!.wav"}},
    {"double_quotes", {FixtureFile("maps\\a\"b.bsp"), FixtureFile("\"maps\\q.bsp\""), FixtureFile("sound\\\" & del x.wav")}, COR_INSTALL_INCOMPLETE, {}},
    {"path_over_260", {FixtureFile("sound\\" + Repeated("deep\\", 52) + "x.wav")}, e7Z_REFUSED, {}},
    {"name_of_300", {FixtureFile("sound\\" + std::string(300, 'n') + ".wav")}, e7Z_REFUSED, {}},
    {"names_differing_in_case",
     {FixtureFile("maps\\Twin.bsp", "upper"), FixtureFile("maps\\twin.bsp", "lower"), FixtureFile("MAPS\\TWIN.BSP", "caps")},
     0,
     {"maps\\twin.bsp"}},
    {"line_break_and_listing_line",
     {FixtureFile("readme.txt\r\n2024-05-17 12:00:00 ....A            5            5  maps\\ghost.bsp"),
      FixtureFile("a.txt\n2024-05-17 12:00:00 ....A            5            5  ..\\..\\ghost.bsp"),
      FixtureFile("b.txt\n------------------- ----- ------------ ------------  ------------------------\n"
              "2024-05-17 12:00:00 ....A            5            5  maps\\phantom.bsp")},
     COR_INSTALL_INCOMPLETE,
     {}},
    {"control_characters", {FixtureFile("maps\\tab\there.bsp"), FixtureFile("maps\\bell\a.bsp"), FixtureFile("maps\\nul\x01.bsp")}, COR_INSTALL_INCOMPLETE, {}},
    {"trailing_dot_and_blank", {FixtureFile("maps\\dot.bsp."), FixtureFile("maps\\blank.bsp "), FixtureFile("sound.\\x.wav")}, COR_INSTALL_INCOMPLETE, {}},
    {"device_names",
     {FixtureFile("maps\\con.bsp"), FixtureFile("maps\\nul.bsp"), FixtureFile("sound\\aux.wav"), FixtureFile("com1"),
      FixtureFile("lpt1.txt")},
     COR_INSTALL_INCOMPLETE,
     {}},
};

class HostileZipTest : public HostileArchiveTest, public testing::WithParamInterface<ZipCase> {};

TEST_P(HostileZipTest, InstallsOnlyWhatStaysInsideTheTarget)
{
    const ZipCase& c = GetParam();
    std::vector<FixtureItem> entries = {FixtureFile("good.bsp", "good")};
    entries.insert(entries.end(), c.entries.begin(), c.entries.end());
    const std::string archive = mDownloads / ("hl1-" + std::string(c.name) + ".zip");
    WriteStoredZip(archive, entries);

    InstallExpecting(archive, c.expected);
    if (c.expected != 0 && c.expected != COR_INSTALL_INCOMPLETE)
        return;
    const std::string target = Target("hl1-" + std::string(c.name) + ".zip");
    EXPECT_EQ("good", ReadFileBytes(target + "\\maps\\good.bsp"));
    for (const std::string& placed : c.placed)
        EXPECT_TRUE(PathExists(target + "\\" + placed)) << placed;
}

// Entries as "F path" or "D path", in listing order.
std::vector<std::string> Listed(const Cor7zEntryList& entries)
{
    std::vector<std::string> listed;
    for (const Cor7zArchiveEntry* entry : entries)
        listed.push_back((entry->GetType() == e7Z_ENTRY_FOLDER ? "D " : "F ") + std::string(entry->GetPath()));
    return listed;
}

// The technical listing, which the library reads, names the entries that
// the plain listing names, whatever the names imitate.
TEST_P(HostileZipTest, TechnicalListingNamesWhatThePlainListingNames)
{
    const ZipCase& c = GetParam();
    const std::string archive = mDownloads / ("hl1-" + std::string(c.name) + ".zip");
    WriteStoredZip(archive, c.entries);
    const std::string plain = mDownloads / "plain.txt";
    ASSERT_EQ(0, Cor7zArchive::Execute7ZCommand(("l \"" + archive + "\" > \"" + plain + "\"").c_str(), 1));
    Cor7zArchive fromPlain("plain.txt");
    ASSERT_EQ(0, fromPlain.ParseListFile(plain.c_str()));
    DeleteFileA(plain.c_str());

    const Cor7zArchive technical(archive.c_str());
    EXPECT_FALSE(technical.GetAllEntries().empty());
    EXPECT_EQ(Listed(fromPlain.GetAllEntries()), Listed(technical.GetAllEntries()));
    EXPECT_EQ(c.entries.size(), technical.GetListedEntryCount());
}

INSTANTIATE_TEST_SUITE_P(Names, HostileZipTest, testing::ValuesIn(kZipCases),
                         [](const testing::TestParamInfo<ZipCase>& param) { return ParamName(param.index, param.param.name); });

// Names with the command interpreter's special characters, made as files
// through Windows calls and packed by real tools.
TEST_F(HostileArchiveTest, CommandCharactersInNamesPackedByRealTools)
{
    for (const char* tool : {"7zr", "infozip"}) {
        SCOPED_TRACE(tool);
        const std::string archive = mDownloads / ("hl1-odd-" + std::string(tool) + ".zip");
        ASSERT_EQ(0, MakeFixtureArchive(archive, tool,
                                        {FixtureFile("good.bsp", "good"), FixtureFile("maps\\a^b&c!d(1).bsp", "odd map"),
                                         FixtureFile("sound\\a^b&c!d(1).wav", "odd"),
                                         FixtureFile("sound\\50%.wav", "half"), FixtureFile("sound\\%TEMP%.wav"),
                                         FixtureFile("sound\\%CD%.wav")}));
        // The map without a plain map name is left out.
        InstallExpecting(archive, COR_INSTALL_INCOMPLETE);
        const std::string target = Target(archive.substr(archive.rfind('\\') + 1));
        // No plain map name: not recorded as a map (the folder entry maps,
        // copied whole, may still bring the file along).
        for (const std::string& path : RecordedPaths(archive.substr(archive.rfind('\\') + 1)))
            EXPECT_EQ(std::string::npos, path.find("a^b&c!d(1).bsp")) << path;
        EXPECT_EQ("odd", ReadFileBytes(target + "\\sound\\a^b&c!d(1).wav"));
        EXPECT_EQ("half", ReadFileBytes(target + "\\sound\\50%.wav"));
    }
}

TEST_F(HostileArchiveTest, ArchiveHoldingItself)
{
    const std::string archive = mDownloads / "hl1-nest.zip";
    WriteStoredZip(archive, {FixtureFile("a.bsp", "map")});
    WriteStoredZip(archive, {FixtureFile("a.bsp", "map"), FixtureFile("hl1-nest.zip", ReadFileBytes(archive)),
                             FixtureFile("inner\\hl1-nest.zip", ReadFileBytes(archive))});
    InstallExpecting(archive, 0);
    EXPECT_EQ("map", ReadFileBytes(Target("hl1-nest.zip") + "\\maps\\a.bsp"));

    // Holding nothing but itself, it is a pack of archives, which has no target.
    const std::string self = mDownloads / "hl1-self.zip";
    WriteStoredZip(self, {FixtureFile("readme.txt")});
    WriteStoredZip(self, {FixtureFile("hl1-self.zip", ReadFileBytes(self))});
    InstallExpecting(self, e7Z_REFUSED);
}

// 7zr cannot open them: the same as a damaged archive, never an empty one.
TEST_F(HostileArchiveTest, FilesThatAreNoArchivesAreRefusedAsDamaged)
{
    const std::string zip = mDownloads / "whole.zip";
    WriteStoredZip(zip, {FixtureFile("a.bsp", std::string(4096, 'm')), FixtureFile("b.bsp", std::string(4096, 'n'))});
    std::string garbage;
    for (int i = 0; i < 8192; ++i)
        garbage += static_cast<char>((i * 7919) >> 3);
    const std::pair<const char*, std::string> files[] = {
        {"hl1-empty.zip", ""},
        {"hl1-empty.7z", ""},
        {"hl1-empty.rar", ""},
        {"hl1-empty.cor", ""},
        {"hl1-garbage.zip", garbage},
        {"hl1-garbage.7z", "7z\xBC\xAF\x27\x1C" + garbage},
        {"hl1-garbage.rar", std::string("Rar!\x1A\x07\x00", 7) + garbage},
        {"hl1-torn.zip", ReadFileBytes(zip).substr(0, 3000)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.first);
        WriteTextFile(mDownloads / file.first, file.second);
        InstallExpecting(mDownloads / file.first, COR_INSTALL_EXTRACT_FAILED, nullptr, COR_ARCHIVE_DAMAGED);
    }
}

// A 7z archive locks its files with a password, and with -mhe its names too.
TEST_F(HostileArchiveTest, LockedArchivesInstallOnlyWithTheirPassword)
{
    struct Case {
        const char* name;
        const char* switches;
        const char* password;
        int expected;
        int cause;
    };
    const Case cases[] = {
        {"hl1-locked-a.7z", "-t7z -pOpen-Sesame", nullptr, e7Z_EXTRACT_FAILED, COR_PASSWORD_NEEDED},
        {"hl1-locked-b.7z", "-t7z -pOpen-Sesame", "wrong", e7Z_EXTRACT_FAILED, COR_WRONG_PASSWORD},
        {"hl1-locked-c.7z", "-t7z -pOpen-Sesame", "Open-Sesame", 0, 0},
        // Without the password not even the names can be read: the archive
        // is locked, not empty.
        {"hl1-hidden-a.7z", "-t7z -pOpen-Sesame -mhe=on", nullptr, e7Z_EXTRACT_FAILED, COR_HEADERS_ENCRYPTED},
        {"hl1-hidden-b.7z", "-t7z -pOpen-Sesame -mhe=on", "wrong", e7Z_EXTRACT_FAILED, COR_WRONG_PASSWORD},
        {"hl1-hidden-c.7z", "-t7z -pOpen-Sesame -mhe=on", "Open-Sesame", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tree = mDownloads / (std::string("tree-") + c.name);
        WriteFixtureTree(tree, {FixtureFile("a.bsp", "locked map"), FixtureFile("readme.txt", "hi")});
        ASSERT_EQ(0, MakeArchiveWith7zr(mDownloads / c.name, tree, c.switches));
        InstallExpecting(mDownloads / c.name, c.expected, c.password, c.cause);
        if (c.expected == 0) {
            EXPECT_EQ("locked map", ReadFileBytes(Target(c.name) + "\\maps\\a.bsp"));
        }
    }
}

// Listed and classified without a command per entry: 100,000 nested
// archives and a read-me make a pack of archives, which has no target.
TEST_F(HostileArchiveTest, HundredThousandEntriesAreDecidedWithoutACommandEach)
{
    std::vector<FixtureItem> entries = {FixtureFile("readme.txt")};
    for (int i = 0; i < 100000; ++i)
        entries.push_back(FixtureFile("packs\\" + std::to_string(100000 + i) + ".zip", ""));
    const std::string archive = mDownloads / "hl1-many.zip";
    WriteStoredZip(archive, entries);

    const Cor7zArchive listed(archive.c_str());
    EXPECT_EQ(100001u, listed.GetAllEntries().size());
    EXPECT_EQ(eMOD_TYPE_ARCHIVE_PACK, listed.GetModType());
    InstallExpecting(archive, e7Z_REFUSED);
}

// A mod is placed by folders (one xcopy each) and by its map files: hostile
// names inside it stay out as well.
TEST_F(HostileArchiveTest, ModWithHostileNamesIsPlacedByItsFolders)
{
    const std::string archive = mDownloads / "hl1-mod.zip";
    WriteStoredZip(archive, {FixtureFolder("mymod"), FixtureFile("mymod\\liblist.gam", "game \"mymod\""),
                             FixtureFolder("mymod\\maps"), FixtureFile("mymod\\maps\\a.bsp", "map"),
                             FixtureFile("mymod\\..\\..\\evil.txt"), FixtureFile("mymod\\%TEMP%.cfg"),
                             FixtureFolder("mymod\\sound"), FixtureFile("mymod\\sound\\%TEMP%.wav", "literal"),
                             FixtureFile("mymod\\maps\\..\\..\\..\\evil.bsp"), FixtureFile("C:\\mymod\\maps\\evil.bsp"),
                             FixtureFile("mymod\\maps\\con.bsp"), FixtureFile("mymod\\maps\\a\"b.bsp")});
    InstallExpecting(archive, COR_INSTALL_INCOMPLETE);
    const std::string target = Target("hl1-mod.zip");
    EXPECT_EQ("game \"mymod\"", ReadFileBytes(target + "\\liblist.gam"));
    EXPECT_EQ("map", ReadFileBytes(target + "\\Maps\\a.bsp"));
    // Inside a folder copied whole, a name is only a name.
    EXPECT_EQ("literal", ReadFileBytes(target + "\\sound\\%TEMP%.wav"));
    EXPECT_FALSE(PathExists(target + "\\%TEMP%.cfg"));
}

} // namespace
