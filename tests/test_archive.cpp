// Cor7zArchive against real archives made by real tools, listed and
// extracted by the real 7zr.exe; the install log shows the commands run.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "Crc32.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "InstallLogFile.h"
#include "ProcessStart.h"
#include "SevenZipOutput.h"
#include "SevenZipWatch.h"
#include "ProgramPaths.h"
#include "TestFiles.h"
#include "corworks.h"

namespace {

// Puts entries in a form that does not depend on their order in the archive. The kind comes first,
// so folders sort before files: "D maps" stands ahead of "F a.bsp".
std::vector<std::string> SortedPaths(const Cor7zEntryList& entries)
{
    std::vector<std::string> paths;
    for (const Cor7zArchiveEntry* entry : entries)
        paths.push_back((entry->GetType() == e7Z_ENTRY_FOLDER ? "D " : "F ") + std::string(entry->GetPath()));
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Moves on by one character after a match, so overlapping matches count too: "aaa" holds "aa"
// twice.
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Capitals, blanks, both spellings of the map extension and a file outside the mod folder, so that
// lower-casing, quoting and the choice of maps all have something to work on.
const std::vector<FixtureItem>& ModTree()
{
    static const std::vector<FixtureItem> items = {
        FixtureFolder("MyMod"),
        FixtureFolder("MyMod\\maps"),
        FixtureFile("MyMod\\GameInfo.txt", "\"GameInfo\" {}"),
        FixtureFile("MyMod\\maps\\My Map.bsp", "map one"),
        FixtureFile("MyMod\\maps\\2fort.BSP", "map two"),
        FixtureFile("Read Me.txt", "read me"),
    };
    return items;
}

// ModTree as SortedPaths gives it after the listing has lower-cased the names; the two must be
// changed together. "2fort" precedes "my map" because digits sort before letters.
const std::vector<std::string> kModTreeEntries = {"D mymod", "D mymod\\maps", "F mymod\\gameinfo.txt",
                                                  "F mymod\\maps\\2fort.bsp", "F mymod\\maps\\my map.bsp",
                                                  "F read me.txt"};

// The parameter is the name of the tool that MakeFixtureArchive packs with.
class ArchiveOfTool : public testing::TestWithParam<const char*> {
protected:
    // Built anew for each test, so no archive of the previous tool remains.
    ScratchFolder folder{"tools"};
};

TEST_P(ArchiveOfTool, ListsEveryEntryLowerCasedWithItsKind)
{
    // The tool's first letter picks the extension: "rar4" gives rar, "infozip" gives zip, and both
    // 7zr variants give 7z. A new tool whose name begins otherwise would be packed as 7z.
    const std::string path = folder / (std::string("Mod Archive.") + (GetParam()[0] == 'r' ? "rar" : GetParam()[0] == 'i' ? "zip" : "7z"));
    ASSERT_EQ(0, MakeFixtureArchive(path, GetParam(), ModTree()));
    ASSERT_TRUE(PathExists(path));
    const Cor7zArchive archive(path.c_str());
    EXPECT_EQ(kModTreeEntries, SortedPaths(archive.GetAllEntries()));
    EXPECT_EQ((std::vector<std::string>{"F mymod\\maps\\2fort.bsp", "F mymod\\maps\\my map.bsp"}),
              SortedPaths(archive.GetBSPEntries()));
    // The archive's own path keeps its capitals; the lower-casing applies to entries.
    EXPECT_EQ(path, archive.GetArchivePath());
    EXPECT_STREQ(path.substr(path.find_last_of('\\') + 1).c_str(), archive.GetFilePart());
}

// The technical listing names what the plain one does, and gives each file
// the size and CRC-32 of the bytes that 7zr then writes.
TEST_P(ArchiveOfTool, ListsTheSizeAndCrcOfEveryFileAsThePlainListingsEntries)
{
    const std::string path = folder / (std::string("Mod Archive.") + (GetParam()[0] == 'r' ? "rar" : GetParam()[0] == 'i' ? "zip" : "7z"));
    ASSERT_EQ(0, MakeFixtureArchive(path, GetParam(), ModTree()));
    Cor7zArchive archive(path.c_str());
    const std::string plain = folder / "plain.txt";
    // The plain listing goes into a file, so that ParseListFile can read it without the technical
    // listing taking part.
    ASSERT_EQ(0, Cor7zArchive::Execute7ZCommand(("l \"" + path + "\" > \"" + plain + "\"").c_str(), 1));
    // A name without an archive extension makes the constructor list nothing, so this object's
    // entries come from the parsed file alone.
    Cor7zArchive unlisted("plain.txt");
    ASSERT_EQ(0, unlisted.ParseListFile(plain.c_str()));
    EXPECT_EQ(SortedPaths(unlisted.GetAllEntries()), SortedPaths(archive.GetAllEntries()));

    // Unpacks into the archive's own folder, where the loop below finds the files under their
    // listed paths; the lower-cased spelling does not matter to Windows.
    ASSERT_EQ(e7Z_OK, archive.ExtractOnce());
    for (const Cor7zArchiveEntry* entry : archive.GetAllEntries()) {
        uint32_t listedCrc = 0;
        unsigned long long listedSize = 0;
        const bool listed = entry->GetListedCrc(listedCrc, listedSize);
        // A folder has no bytes to check, so it must report no CRC, not a zero one.
        if (entry->GetType() == e7Z_ENTRY_FOLDER) {
            EXPECT_FALSE(listed) << entry->GetPath();
            continue;
        }
        uint32_t crc = 0;
        unsigned long long size = 0;
        // The reference values are computed from the file on disk, independently of the listing.
        ASSERT_TRUE(FileCrc32(std::string(archive.GetExtractFolder()) + "\\" + entry->GetPath(), crc, size));
        ASSERT_TRUE(listed) << entry->GetPath();
        EXPECT_EQ(crc, listedCrc) << entry->GetPath();
        EXPECT_EQ(size, listedSize) << entry->GetPath();
    }
}

// Each TEST_P above runs once per name, so the two make eight tests.
INSTANTIATE_TEST_SUITE_P(Tools, ArchiveOfTool, testing::Values("7zr", "7zr-solid", "infozip", "rar4"));

// Names cmd would act on reach 7zr as written, and an output folder with a
// trailing backslash is the folder it names.
TEST(SevenZipStart, HostileArchiveAndFolderNamesReachSevenZipAsWritten)
{
    // The folder's name carries the special characters too, so they occur in the archive path, the
    // output path and the log's path.
    ScratchFolder folder("odd & name ^ %CORTESTVAR%");
    const std::string path = folder / "50% off ^x %CORTESTVAR% & echo (1)!.7z";
    // Made through cmd, so before the variable is there to expand.
    ASSERT_EQ(0, MakeFixtureArchive(path, "7zr", ModTree()));
    SetEnvironmentVariableA("CORTESTVAR", "expanded");
    InstallLogFile log(folder / "install.log");
    Cor7zArchive archive(path.c_str());
    EXPECT_EQ(kModTreeEntries, SortedPaths(archive.GetAllEntries()));
    const std::string out = folder / "out dir & %CORTESTVAR%";
    // On a Windows command line a backslash right before a closing quote escapes that quote, so a
    // folder passed on unchanged would run into the next argument.
    EXPECT_EQ(0, archive.ExtractAllToFolder((out + "\\").c_str()));
    EXPECT_EQ("map one", ReadFileBytes(out + "\\MyMod\\maps\\My Map.bsp"));
    // The variable belongs to the process and would otherwise remain for later tests.
    SetEnvironmentVariableA("CORTESTVAR", nullptr);
    const std::string text = log.Text();
    // One command for the listing in the constructor and one for the extraction. The log was
    // opened before the archive object, so it holds both.
    EXPECT_EQ(2u, Occurrences(text, "Running command: "));
    EXPECT_EQ(0u, Occurrences(text, "cmd"));
    EXPECT_EQ(0u, Occurrences(text, "expanded"));
}

// The conhost.exe processes of this Wine prefix right now, by id.
std::set<DWORD> ConsoleHosts()
{
    std::set<DWORD> hosts;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 process;
    // Process32First fails unless the size is filled in beforehand.
    process.dwSize = sizeof process;
    for (BOOL more = Process32First(snapshot, &process); more; more = Process32Next(snapshot, &process))
        if (_stricmp(process.szExeFile, "conhost.exe") == 0)
            hosts.insert(process.th32ProcessID);
    CloseHandle(snapshot);
    return hosts;
}

// A start through cmd with a hidden console costs Wine a conhost.exe
// besides; 7zr started directly gets none. Its -bb1 lines count the files
// it writes, one each.
TEST(SevenZipStart, RunsWithoutAConsoleAndTellsEveryFileItWrites)
{
    ScratchFolder folder("no console");
    std::vector<FixtureItem> items;
    // i / 100 runs from 0 to 14, which gives 15 part folders; with maps and the 1500 files that
    // makes 1516 entries. i % 50 gives sizes from 0 to 49 bytes, so empty files are among them.
    for (int i = 0; i < 1500; ++i)
        items.push_back(FixtureFile("maps\\part" + std::to_string(i / 100) + "\\file " + std::to_string(i) + ".txt",
                                    std::string(static_cast<size_t>(i % 50), 'x')));
    const std::string path = folder / "many.7z";
    ASSERT_EQ(0, MakeFixtureArchive(path, "7zr", items));
    Cor7zArchive archive(path.c_str());
    ASSERT_EQ(1516u, archive.GetListedEntryCount()); // with maps and its 15 folders

    // The consoles of the cmd starts that made the archive may still be ending.
    const std::set<DWORD> hostsBefore = ConsoleHosts();
    // Counts sightings, not processes: a new host seen in two callbacks adds two. That is enough
    // for a test that expects zero. Both counters stand outside the block because the callback
    // writes to them by reference.
    size_t newHosts = 0;
    long long mostFiles = 0;
    {
        const SevenZipWatch watch([&](const SevenZipWatch::Progress& progress) {
            for (const DWORD host : ConsoleHosts())
                newHosts += hostsBefore.count(host) == 0;
            // Keeps the highest count reported, whatever the order of the reports.
            mostFiles = std::max(mostFiles, progress.filesWritten);
            return true;
        });
        ASSERT_EQ(e7Z_OK, archive.ExtractOnce());
    }
    EXPECT_EQ(0u, newHosts);
    // An upper bound, since the last report may come before the last file. The exact number is
    // checked below on complete output.
    EXPECT_LE(mostFiles, 1516);

    // A second extraction, with its output kept in a file, so that the line counter can be tried
    // on the full text.
    ProgramCommandLine line(HelperProgramPath("7zr.exe"));
    line.Add("x").Add("-y").Add("-bsp1").Add("-bb1").Add("-o" + (folder / "again")).Add(path);
    ASSERT_EQ(0, RunProgramLine(line, {folder / "output.txt", "", ""}));
    const std::string output = ReadFileBytes(folder / "output.txt");
    WrittenFileLines counter;
    // Pieces of seven bytes cut most lines apart, so the counter must carry an unfinished line
    // from one call to the next. The last piece is whatever remains.
    for (size_t at = 0; at < output.size(); at += 7)
        counter.Feed(output.data() + at, std::min<size_t>(7, output.size() - at));
    EXPECT_EQ(1516, counter.Count()); // folders too, as the listing names them
}

TEST(ArchiveAttributes, ReadOnlyFilesAreListedHiddenAndSystemFilesAreNot)
{
    ScratchFolder folder("attributes");
    const std::string path = folder / "flags.zip";
    // The last field holds the Windows attributes: one file read-only, one hidden, one both hidden
    // and system, and one with none given.
    ASSERT_EQ(0, MakeFixtureArchive(path, "7zr",
                       {FixtureFile("maps\\a.bsp"), FixtureItem{"maps\\locked.bsp", "x", false, FILE_ATTRIBUTE_READONLY},
                        FixtureItem{"maps\\secret.bsp", "x", false, FILE_ATTRIBUTE_HIDDEN},
                        FixtureItem{"Thumbs.db", "x", false, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}}));
    // The flags really are in the archive: 7zr shows them in its listing.
    const std::string listing = folder / "listing.txt";
    ASSERT_EQ(0, Cor7zArchive::Execute7ZCommand(("l \"" + path + "\" > \"" + listing + "\"").c_str(), 1));
    // The column shows a letter or a dot per attribute: R read-only, H hidden, S system, A
    // archive.
    EXPECT_NE(std::string::npos, ReadFileBytes(listing).find(" .R..A "));
    EXPECT_NE(std::string::npos, ReadFileBytes(listing).find(" ..H.A "));
    EXPECT_NE(std::string::npos, ReadFileBytes(listing).find(" ..HSA "));

    const Cor7zArchive archive(path.c_str());
    // The read-only map stays, and the two files with the hidden attribute are gone.
    EXPECT_EQ((std::vector<std::string>{"D maps", "F maps\\a.bsp", "F maps\\locked.bsp"}),
              SortedPaths(archive.GetAllEntries()));
}

TEST(ArchiveName, OnlyArchiveExtensionsAreListed)
{
    ScratchFolder folder("names");
    const std::vector<FixtureItem> items = {FixtureFile("maps\\a.bsp")};
    InstallLogFile log(folder / "install.log");

    // A real RAR archive under a text file's name: 7zr could list it, so an empty result shows
    // that the extension decided.
    ASSERT_EQ(0, MakeFixtureArchive(folder / "notes.txt", "rar4", items));
    const Cor7zArchive notes((folder / "notes.txt").c_str());
    EXPECT_TRUE(notes.GetAllEntries().empty());
    // A path that is not accepted leaves the file part null, but the archive path an empty string.
    EXPECT_EQ(nullptr, notes.GetFilePart());
    EXPECT_EQ("", notes.GetArchivePath());
    EXPECT_EQ("", log.Text()); // nothing run

    // Without a dot the whole path is tested: "zipfiles" names an archive kind.
    ASSERT_EQ(0, MakeFixtureArchive(folder / "zipfiles\\readme", "rar4", items));
    const Cor7zArchive readme((folder / "zipfiles\\readme").c_str());
    EXPECT_EQ((std::vector<std::string>{"F maps\\a.bsp"}), SortedPaths(readme.GetAllEntries()));
    EXPECT_STREQ("readme", readme.GetFilePart());
}

TEST(ArchiveListing, FailureLeavesNoEntriesAndReportsTheExitCode)
{
    // The constructor has no return value, so the failure is read from a second listing. 2 is
    // 7-Zip's exit code for a fatal error.
    ScratchFolder folder("broken");
    WriteTextFile(folder / "broken.zip", "this is no archive");
    Cor7zArchive archive((folder / "broken.zip").c_str());
    EXPECT_TRUE(archive.GetAllEntries().empty());
    EXPECT_EQ(2, archive.FillListOfEntries());
    // With no entries there is nothing to tell the type from.
    EXPECT_EQ(eMOD_TYPE_NONE, archive.GetModType());
}

class EncryptedArchive : public testing::Test {
protected:
    void SetUp() override
    {
        WriteFixtureTree(folder / "tree", {FixtureFile("maps\\a.bsp", "secret map")});
        // -mhe=on encrypts the headers too, so even the names need the password. Without it, as in
        // the next archive, the names can be listed and just the contents are locked.
        ASSERT_EQ(0, MakeArchiveWith7zr(headersHidden, folder / "tree", "-t7z -pOpen-Sesame -mhe=on"));
        ASSERT_EQ(0, MakeArchiveWith7zr(contentOnly, folder / "tree", "-t7z -pOpen-Sesame"));
    }

    // Declared before the two paths, whose initializers use it.
    ScratchFolder folder{"encrypted"};
    std::string headersHidden = folder / "hidden.7z";
    std::string contentOnly = folder / "content.7z";
};

// Without a password 7zr would ask on a console nobody sees and never end;
// the empty password switch makes it fail at once.
TEST_F(EncryptedArchive, WithoutPasswordListingAndExtractionFailAtOnce)
{
    InstallLogFile log(folder / "install.log");
    Cor7zArchive hidden(headersHidden.c_str());
    EXPECT_TRUE(hidden.GetAllEntries().empty());
    EXPECT_NE(0, hidden.FillListOfEntries());

    Cor7zArchive content(contentOnly.c_str());
    // The names of this archive are readable, so the failure comes at the extraction and not at
    // the listing.
    ASSERT_EQ(1u, content.GetBSPEntries().size());
    // The failed extraction holds for later calls too, without running 7zr again.
    for (int call = 0; call < 2; ++call)
        EXPECT_EQ(e7Z_EXTRACT_FAILED, content.ExtractItemToFolder(content.GetBSPEntries()[0], (folder / "out").c_str(), 0));
    EXPECT_FALSE(PathExists(folder / "out\\a.bsp"));
    // One run for two failing calls: the second answer comes from the remembered result.
    EXPECT_EQ(1u, Occurrences(log.Text(), "7zr.exe\" x"));
    // The expected text has the path without quotes, which holds as long as the temporary folder
    // has no blank in its name.
    EXPECT_NE(std::string::npos, log.Text().find("7zr.exe\" l -slt -p -y " + headersHidden + "\n"));
    EXPECT_NE(std::string::npos, log.Text().find("7zr.exe\" x -p -y -o"));
}

TEST_F(EncryptedArchive, PasswordOpensTheArchiveAndNeverReachesTheLog)
{
    InstallLogFile log(folder / "install.log");
    CreateFolder(folder / "out");
    {
        // The block ends the archive's life before the log is read, so whatever its destruction
        // logs is searched for the password too.
        Cor7zArchive archive(headersHidden.c_str(), "Open-Sesame");
        ASSERT_EQ(1u, archive.GetBSPEntries().size());
        EXPECT_STREQ("Open-Sesame", archive.GetPassword());
        EXPECT_EQ(0, archive.ExtractItemToFolder(archive.GetBSPEntries()[0], (folder / "out").c_str(), 0));
    }
    EXPECT_EQ("secret map", ReadFileBytes(folder / "out\\a.bsp"));
    const std::string text = log.Text();
    EXPECT_EQ(std::string::npos, text.find("Sesame"));
    // The log shows three stars in place of the password, in both the listing and the extraction
    // command.
    EXPECT_NE(std::string::npos, text.find("7zr.exe\" l -slt \"-p***\" -y " + headersHidden + "\n"));
    EXPECT_NE(std::string::npos, text.find("7zr.exe\" x \"-p***\" -y -o"));
}

// 7-Zip reads a double quote on its command line only as a switch of
// quoting, so such a password reaches it through its standard input.
TEST_F(EncryptedArchive, PasswordWithDoubleQuoteOpensTheArchiveItWasMadeWith)
{
    const std::string quoted = folder / "quoted.7z";
    ProgramCommandLine make(HelperProgramPath("7zr.exe"));
    // A bare -p makes 7zr ask for the password, and it asks twice when it creates an archive. That
    // is why the input holds the password on two lines.
    make.Add("a").Add("-t7z").Add("-mhe=on").Add("-p").Add(quoted).Add(folder / "tree\\maps");
    ASSERT_EQ(0, RunProgramLine(make, {"", "", "Open\" Sesame\r\nOpen\" Sesame\r\n"}));

    InstallLogFile log(folder / "install.log");
    // The same password without its quote must fail; if it opened the archive, the quote would
    // have been lost while the archive was made, and the rest would prove nothing.
    EXPECT_TRUE(Cor7zArchive(quoted.c_str(), "Open Sesame").GetAllEntries().empty());
    Cor7zArchive archive(quoted.c_str(), "Open\" Sesame");
    ASSERT_EQ(1u, archive.GetBSPEntries().size());
    CreateFolder(folder / "out");
    EXPECT_EQ(0, archive.ExtractItemToFolder(archive.GetBSPEntries()[0], (folder / "out").c_str(), 0));
    EXPECT_EQ("secret map", ReadFileBytes(folder / "out\\a.bsp"));
    const std::string text = log.Text();
    EXPECT_EQ(std::string::npos, text.find("Sesame"));
    // No -p switch here: the password comes through standard input, which the log shows as "<
    // ***".
    EXPECT_NE(std::string::npos, text.find("7zr.exe\" x -y -o"));
    EXPECT_NE(std::string::npos, text.find(quoted + " < ***\n"));
}

class ArchiveExtraction : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, MakeFixtureArchive(path, "7zr", ModTree()));
        // The constructor lists the archive, so the file has to exist first. This also keeps the
        // listing out of the logs that the tests open later.
        archive.reset(new Cor7zArchive(path.c_str()));
        ASSERT_EQ(kModTreeEntries.size(), archive->GetAllEntries().size());
    }

    // Finds an entry by its full lower-cased path. A miss fails the test and returns null, which
    // ExtractItemToFolder answers with -1, so the test goes on without a crash.
    const Cor7zArchiveEntry* Entry(const char* entryPath)
    {
        for (const Cor7zArchiveEntry* entry : archive->GetAllEntries())
            if (std::strcmp(entry->GetPath(), entryPath) == 0)
                return entry;
        ADD_FAILURE() << "no entry " << entryPath;
        return nullptr;
    }

    ScratchFolder folder{"extraction"};
    std::string path = folder / "Mod Archive.7z";
    // Each archive object extracts into a folder of its own name.
    std::string extractPrefix = std::string(CorOSServices::GetTempFolder()) + "\\dir_\\Mod Archive.7z." +
                                std::to_string(GetCurrentProcessId()) + ".";
    // Declared last and so destroyed first, before the scratch folder with its archive file is
    // removed.
    std::unique_ptr<Cor7zArchive> archive;
};

TEST_F(ArchiveExtraction, ThreeExtractionsRunSevenZipOnceAndCopyToTheirPlaces)
{
    InstallLogFile log(folder / "install.log");
    const std::string keep = folder / "keep";
    const std::string flat = folder / "flat";
    // With 1 as the last argument the entry keeps its path below the target: keep\mymod\maps\my
    // map.bsp. With 0 just its last part is used: flat\2fort.bsp, or flat\maps for a folder.
    EXPECT_EQ(0, archive->ExtractItemToFolder(Entry("mymod\\maps\\my map.bsp"), keep.c_str(), 1));
    EXPECT_EQ(0, archive->ExtractItemToFolder(Entry("read me.txt"), keep.c_str(), 1));
    EXPECT_EQ(0, archive->ExtractItemToFolder(Entry("mymod\\maps"), flat.c_str(), 0));
    // Needs the call before it: copying the folder created flat, and a flattened file does not
    // create its target.
    EXPECT_EQ(0, archive->ExtractItemToFolder(Entry("mymod\\maps\\2fort.bsp"), flat.c_str(), 0));
    EXPECT_EQ(0, archive->ExtractItemToFolder(Entry("mymod"), keep.c_str(), 1));

    // These reads check the place and the bytes, not the capitals, since Windows finds the file
    // under either spelling.
    EXPECT_EQ("map one", ReadFileBytes(keep + "\\mymod\\maps\\My Map.bsp"));
    EXPECT_EQ("read me", ReadFileBytes(keep + "\\Read Me.txt"));
    EXPECT_EQ("map two", ReadFileBytes(flat + "\\2fort.BSP"));
    EXPECT_EQ("map one", ReadFileBytes(flat + "\\maps\\My Map.bsp"));
    EXPECT_EQ("\"GameInfo\" {}", ReadFileBytes(keep + "\\mymod\\GameInfo.txt"));

    const std::string text = log.Text();
    SCOPED_TRACE(text);
    EXPECT_EQ(1u, Occurrences(text, "7zr.exe"));
    // The end of the extract folder's name is not known in advance, so the full name is cut from
    // the log, from the known prefix to the next quote.
    const size_t folderStart = text.find(extractPrefix);
    ASSERT_NE(std::string::npos, folderStart);
    const std::string extractFolder = text.substr(folderStart, text.find('"', folderStart) - folderStart);
    EXPECT_NE(std::string::npos, text.find("Running command: \"" + HelperProgramPath("7zr.exe") + "\" x -p -y \"-o" +
                                           extractFolder + "\" \"" + path + "\"\n"));
    EXPECT_NE(std::string::npos, text.find("Running command: cmd /c copy /Y \"" + extractFolder +
                                           "\\read me.txt\" \"" + keep + "\"\n"));
    // The extra pair of quotes is for cmd, which strips the first and last quote of such a line;
    // without it the quoted path of xcopy would be torn open.
    EXPECT_NE(std::string::npos, text.find("Running command: cmd /c \"\"" + SystemProgramPath("xcopy.exe") +
                                           "\" /Q /Y /E /I \"" + extractFolder + "\\mymod\\maps\" \"" + flat +
                                           "\\maps\"\"\n"));

    // The extract folder lives as long as the archive object, so later extractions can copy from
    // it.
    EXPECT_TRUE(IsFolder(extractFolder));
    archive.reset();
    EXPECT_FALSE(PathExists(extractFolder)); // the library's own tree goes in-process
    EXPECT_EQ(std::string::npos, log.Text().find("rmdir"));
}

TEST_F(ArchiveExtraction, EntriesThatCouldLeaveTheirFoldersAreRefusedWithoutRunning)
{
    InstallLogFile log(folder / "install.log");
    // Quotes and percent signs, which cmd would act on; paths from a root or a drive, with and
    // without a backslash after the colon; and parent steps at the start, in the middle and at the
    // end, with both kinds of slash.
    const char* refused[] = {"a\"b.bsp", "%PATH%.bsp", "maps\\%temp%\\x.bsp", "\\root.bsp", "/root.bsp",
                             "C:\\x.bsp", "c:x.bsp", "..\\up.bsp", "maps\\..\\..\\up.bsp", "maps/../x.bsp", "maps\\.."};
    for (const char* entryPath : refused) {
        // Made by hand, because the refusal must rest on the path alone and not on what the
        // archive holds.
        const Cor7zArchiveEntry entry(entryPath, e7Z_ENTRY_FILE);
        EXPECT_EQ(-1, archive->ExtractItemToFolder(&entry, (folder / "out").c_str(), 1)) << entryPath;
    }
    EXPECT_EQ(-1, archive->ExtractItemToFolder(nullptr, (folder / "out").c_str(), 1));
    EXPECT_EQ(-1, archive->ExtractItemToFolder(Entry("mymod\\maps\\2fort.bsp"), nullptr, 1));
    // Checked before the next call, which does run a command.
    EXPECT_EQ("", log.Text());

    const Cor7zArchiveEntry dots("maps\\..x\\a...bsp", e7Z_ENTRY_FILE); // dots, but no parent step
    // The result is ignored, as the archive has no such entry. A command in the log is proof
    // enough that the name was let through.
    archive->ExtractItemToFolder(&dots, (folder / "out").c_str(), 1);
    EXPECT_NE("", log.Text());
}

TEST_F(ArchiveExtraction, CopyThatDoesNotArriveIsAFailure)
{
    // A file where the destination folder should be.
    WriteTextFile(folder / "taken", "file");
    // A single file and a folder are copied by different commands, so both are tried against the
    // blocked target.
    EXPECT_EQ(e7Z_COPY_FAILED, archive->ExtractItemToFolder(Entry("read me.txt"), (folder / "taken").c_str(), 0));
    EXPECT_EQ(e7Z_COPY_FAILED, archive->ExtractItemToFolder(Entry("mymod\\maps"), (folder / "taken").c_str(), 0));
    EXPECT_EQ("file", ReadFileBytes(folder / "taken"));
    // A destination that does not exist yet is not made for a flattened file.
    EXPECT_EQ(e7Z_COPY_FAILED, archive->ExtractItemToFolder(Entry("read me.txt"), (folder / "new").c_str(), 0));
    CreateFolder(folder / "new");
    // The same call now succeeds: a failed copy is not remembered, unlike a failed extraction.
    EXPECT_EQ(e7Z_OK, archive->ExtractItemToFolder(Entry("read me.txt"), (folder / "new").c_str(), 0));
}

// Names that Windows cannot hold as written: 7zr renames them on extraction
// (star_x.bsp, a_b.bsp), so a copy by the listed name would fail or, through
// a wildcard or a dropped trailing dot, pick another file.
TEST(ArchiveNames, NamesWindowsCannotHoldAreRefusedAndPickNoOtherFile)
{
    ScratchFolder folder("oddnames");
    const std::string path = folder / "odd.rar";
    // Written directly as RAR because these names cannot be created as files first. Windows
    // forbids the star, the question mark and the bar, and drops a dot or blank at the end of a
    // name.
    WriteStoredRar4(path, {FixtureFile("star*x.bsp"), FixtureFile("what?.bsp"), FixtureFile("a|b.bsp"),
                           FixtureFile("plain.bsp", "plain"), FixtureFile("other.bsp."), FixtureFile("trail \\x.bsp"),
                           FixtureFile("stars.bsp", "stars")});
    Cor7zArchive archive(path.c_str());
    ASSERT_EQ(7u, archive.GetAllEntries().size());
    const std::string out = folder / "out";
    CreateFolder(out);
    for (const Cor7zArchiveEntry* entry : archive.GetAllEntries()) {
        const std::string name = entry->GetPath();
        // The two ordinary names must still be extracted, so refusing the whole archive would fail
        // here.
        const int expected = name == "plain.bsp" || name == "stars.bsp" ? e7Z_OK : e7Z_REFUSED;
        EXPECT_EQ(expected, archive.ExtractItemToFolder(entry, out.c_str(), 1)) << name;
    }
    EXPECT_EQ("plain", ReadFileBytes(out + "\\plain.bsp"));
    EXPECT_EQ("stars", ReadFileBytes(out + "\\stars.bsp"));
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((out + "\\*").c_str(), &found);
    std::vector<std::string> names;
    // The folder was created above, so the search finds at least "." and the first name can be
    // taken before asking for more.
    do
        names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    // Comparing the complete folder also catches a wrong file that arrived under an unexpected
    // name.
    EXPECT_EQ((std::vector<std::string>{".", "..", "plain.bsp", "stars.bsp"}), names);
}

// Copy and rmdir cannot reach below 259 characters, and Wine's rmdir of such
// a tree empties the current folder: such an archive is never extracted.
TEST(ArchivePaths, ExtractionThatWouldPassThePathLimitIsRefusedWithoutRunning)
{
    ScratchFolder folder("deep");
    const std::string tempFolder = CorOSServices::GetTempFolder();
    const std::string component(40, 'd');
    std::string deepPath = component;
    // Each round adds 41 characters until the path passes 259. With a temporary folder of 40
    // characters the sum starts at 40 + 15 + 40 = 95, reaches 259 after four rounds, which is
    // still allowed, and stops at 300 after the fifth.
    while (tempFolder.size() + std::strlen("\\dir_\\deep.rar\\") + deepPath.size() <= 259)
        deepPath += "\\" + component;
    WriteStoredRar4(folder / "deep.rar", {FixtureFile("maps\\a.bsp"), FixtureFile(deepPath + "\\x.bsp")});

    // The archive's own name is part of every extracted path.
    const std::string longName(259 - tempFolder.size() - std::strlen("\\dir_\\\\maps\\a.bsp") + 1 - 4, 'n');
    // With a temporary folder of 40 characters longName has 199 letters. Then 40, 6 for \dir_\,
    // 203 with the extension and 11 for \maps\a.bsp add up to 260, one more than fits.
    const std::string longPath = folder / (longName + ".rar");
    WriteStoredRar4(longPath, {FixtureFile("maps\\a.bsp")});
    // The archive's own path must still be within the limit, or there would be nothing to list and
    // refuse.
    ASSERT_TRUE(PathExists(longPath));

    InstallLogFile log(folder / "install.log");
    for (const std::string& path : {folder / "deep.rar", longPath}) {
        Cor7zArchive archive(path.c_str());
        // Listing works for both archives; the limit concerns the extracted paths.
        ASSERT_FALSE(archive.GetBSPEntries().empty()) << path;
        EXPECT_EQ(e7Z_REFUSED, archive.ExtractItemToFolder(archive.GetBSPEntries()[0], (folder / "out").c_str(), 1));
    }
    EXPECT_EQ(0u, Occurrences(log.Text(), "7zr.exe\" x"));
    EXPECT_EQ(0u, Occurrences(log.Text(), "rmdir"));
    EXPECT_FALSE(PathExists(folder / "out"));
}

// Windows takes forward slashes as separators: the file part must stop at
// them, or the list file and the extract folder land outside the temporary
// folder.
TEST(ArchivePaths, ForwardSlashesSeparateTheFileName)
{
    ScratchFolder folder("slashes");
    CreateFolder(folder / "sub");
    ASSERT_EQ(0, MakeFixtureArchive(folder / "plain.zip", "7zr", {FixtureFile("maps\\a.bsp", "map")}));
    // A parent step in the archive's own path is allowed, unlike in an entry's path.
    std::string slashed = folder / "sub/../plain.zip";
    std::replace(slashed.begin(), slashed.end(), '\\', '/');

    InstallLogFile log(folder / "install.log");
    CreateFolder(folder / "out");
    {
        Cor7zArchive archive(slashed.c_str());
        EXPECT_STREQ("plain.zip", archive.GetFilePart());
        ASSERT_EQ(1u, archive.GetBSPEntries().size());
        EXPECT_EQ(e7Z_OK, archive.ExtractItemToFolder(archive.GetBSPEntries()[0], (folder / "out").c_str(), 0));
    }
    EXPECT_EQ("map", ReadFileBytes(folder / "out\\a.bsp"));
    const std::string extractFolder = std::string(CorOSServices::GetTempFolder()) + "\\dir_\\plain.zip.";
    // The extract folder must be named after the file alone and lie directly in dir_.
    EXPECT_NE(std::string::npos, log.Text().find(" -o" + extractFolder));
    // The archive object is gone by now, and its cleanup must not have touched the archive itself.
    EXPECT_TRUE(PathExists(folder / "plain.zip"));
}

// A zip comment is printed before the entry table; lines in it shaped like
// entries must not become entries, nor change what the archive is.
TEST(ArchiveComment, CommentLinesAreNoEntries)
{
    ScratchFolder folder("comment");
    const std::string path = folder / "plain.zip";
    ASSERT_EQ(0, MakeFixtureArchive(path, "7zr", {FixtureFile("maps\\only.bsp", "map")}));
    // Taken before the comment is added, as the value to compare with afterwards.
    const int typeWithoutComment = Cor7zArchive(path.c_str()).GetModType();
    const std::string entry = "2026-12-14 14:22:26 ....A            1            1  ";
    // Two false rows, then a false table heading with its dashes and one more row after it, so a
    // parser that starts at the first line of dashes would be taken in as well.
    const std::string comment = entry + "..\\..\\comment_evil.bsp\r\n" + entry + "gameinfo.txt\r\n" +
                                "   Date      Time    Attr         Size   Compressed  Name\r\n"
                                "------------------- ----- ------------ ------------  ------------------------\r\n" +
                                entry + "corvan\\hl2.mod\r\n";
    // The end record of a zip without a comment is its last 22 bytes; its
    // last field is the comment's length.
    std::string bytes = ReadFileBytes(path);
    ASSERT_EQ(std::string("PK\x05\x06", 4), bytes.substr(bytes.size() - 22, 4));
    // The length is stored low byte first: 300, which is 0x12C, would be 0x2C and then 0x01. Two
    // bytes hold up to 65,535.
    bytes[bytes.size() - 2] = static_cast<char>(comment.size() & 0xFF);
    bytes[bytes.size() - 1] = static_cast<char>(comment.size() >> 8);
    WriteTextFile(path, bytes + comment);

    const Cor7zArchive archive(path.c_str());
    EXPECT_EQ((std::vector<std::string>{"D maps", "F maps\\only.bsp"}), SortedPaths(archive.GetAllEntries()));
    EXPECT_EQ(typeWithoutComment, archive.GetModType());
}

// Each listing writes a list file of its own name (process id and a counter)
// and removes it in-process before it returns, so the next listing of the
// same archive never meets the last one's file.
TEST(ArchiveListing, BackToBackListingsOfOneArchiveAllSucceed)
{
    ScratchFolder folder("backtoback");
    const std::string path = folder / "plain.zip";
    ASSERT_EQ(0, MakeFixtureArchive(path, "7zr", {FixtureFile("maps\\a.bsp")}));
    const int type = GetArchiveType(path.c_str());
    // Without this check two failed calls that both return 0 would pass as equal.
    ASSERT_NE(0, type);
    EXPECT_EQ(type, GetArchiveType(path.c_str()));
}

// 7zr lists in the OEM code page, file calls take the ANSI one. A name that
// the ANSI code page cannot hold (Greek omega) is refused, never another file.
TEST(ArchiveNames, NonAsciiNamesListAndExtractUnderTheirOwnSpelling)
{
    ScratchFolder folder("nonascii");
    // \xe9 is an accented e in the Western European ANSI code page, which this test relies on.
    WriteFixtureTree(folder / "tree", {FixtureFile("maps\\caf\xe9.bsp", "coffee")});
    wchar_t tree[MAX_PATH];
    // The omega cannot be written through the narrow calls, so the folder's path is widened here
    // and the file is made by CreateFileW.
    MultiByteToWideChar(CP_ACP, 0, (folder / "tree\\maps\\").c_str(), -1, tree, MAX_PATH);
    const HANDLE omega = CreateFileW((std::wstring(tree) + L"\u03a9mega.bsp").c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, omega);
    CloseHandle(omega);
    ASSERT_EQ(0, MakeArchiveWith7zr(folder / "caf\xe9.7z", folder / "tree"));

    Cor7zArchive archive((folder / "caf\xe9.7z").c_str());
    ASSERT_EQ(2u, archive.GetBSPEntries().size());
    const Cor7zArchiveEntry* cafe = archive.GetFirstEntryWithString("caf\xe9.bsp");
    ASSERT_NE(nullptr, cafe);
    EXPECT_STREQ("maps\\caf\xe9.bsp", cafe->GetPath());
    // Searched by the rest of its name, because how the listing spells the omega depends on the
    // code page.
    const Cor7zArchiveEntry* greek = archive.GetFirstEntryWithString("mega.bsp");
    ASSERT_NE(nullptr, greek);
    CreateFolder(folder / "out");
    EXPECT_EQ(e7Z_OK, archive.ExtractItemToFolder(cafe, (folder / "out").c_str(), 0));
    EXPECT_EQ("coffee", ReadFileBytes(folder / "out\\caf\xe9.bsp"));
    // Refused although it is listed: the spelling in the listing does not name the real file.
    EXPECT_EQ(e7Z_REFUSED, archive.ExtractItemToFolder(greek, (folder / "out").c_str(), 0)) << greek->GetPath();
}

TEST(ArchiveMaking, MakeArchiveCreatesAnArchiveThatListsBack)
{
    ScratchFolder folder("making");
    WriteFixtureTree(folder / "user", {FixtureFile("Files", "C:\\target"), FixtureFile("maps\\a.bsp")});
    const std::string path = folder / "alice.7z";
    // The folder itself is packed and not just its contents, so each entry below begins with
    // "user".
    EXPECT_EQ(0, Cor7zArchive::MakeArchive((folder / "user").c_str(), path.c_str()));
    const Cor7zArchive archive(path.c_str());
    EXPECT_EQ((std::vector<std::string>{"D user", "D user\\maps", "F user\\files", "F user\\maps\\a.bsp"}),
              SortedPaths(archive.GetAllEntries()));
    // A null command gives -1 in place of an exit code.
    EXPECT_EQ(-1, Cor7zArchive::Execute7ZCommand(nullptr, 1));
    // The t command makes 7zr test the archive, so 0 means that the contents are readable too, not
    // just the list of names.
    EXPECT_EQ(0, Cor7zArchive::Execute7ZCommand(("t -y \"" + path + "\" > nul").c_str(), 1));
}

} // namespace
