// Reading 7zr's "l" listing. The lines follow the exact layout of 7-Zip 26;
// the real tool's output is covered by test_archive.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cor7zArchive.h"
#include "SevenZipTechnicalListing.h"
#include "SevenZipWatch.h"
#include "TestFiles.h"

namespace {

// Feeds made-up 7zr listings to two readers and compares the results, flattened to short strings,
// with what is expected. The plain table goes through a scratch file: Line builds the rows, Parse
// wraps them in kBanner and kTotals and has ParseListFile load them, and Listed turns the entries
// into strings such as "D maps". The technical listing stays in memory: Block builds the entries
// that follow kTechnicalHead, and ReadTechnical flattens what ReadSevenZipTechnicalListing
// returns. kBanner ends with a separator line and kTotals begins with one, so table rows belong
// between the two. The last test checks the percentage shown during an extraction, apart from both
// readers.
const char kBanner[] = "\n7-Zip 26.03 (x64) : Copyright (c) 1999-2026 Igor Pavlov : 2026-09-03\n\n"
                       "Scanning the drive for archives:\n1 file, 279 bytes (1 KiB)\n\nListing archive: x.7z\n\n--\n"
                       "Path = x.7z\nType = 7z\nPhysical Size = 279\nHeaders Size = 261\nMethod = LZMA2:12\n"
                       "Solid = +\nBlocks = 1\n\n"
                       "   Date      Time    Attr         Size   Compressed  Name\n"
                       "------------------- ----- ------------ ------------  ------------------------\n";
// The last line starts with a date just as an entry does, yet must not become one. Its figures
// stay the same whatever rows a test passes, so the expected lists depend on the rows alone.
const char kTotals[] = "------------------- ----- ------------ ------------  ------------------------\n"
                       "2026-12-14 14:22:26                 14           18  5 files, 3 folders\n";

// The widths put the name at offset 53: 19 for date and time, 5 for attributes, 12 for each size,
// plus the blanks between. An empty packed size still fills its 12 columns, so the name does not
// shift. The name is appended outside the buffer and can have any length.
std::string Line(const char* attributes, const char* size, const char* packed, const std::string& name)
{
    char line[128];
    std::snprintf(line, sizeof line, "2026-12-14 14:22:26 %s %12s %12s  ", attributes, size, packed);
    return line + name + "\n";
}

// Entries as "F name" or "D name", in listing order.
std::vector<std::string> Listed(const Cor7zEntryList& entries)
{
    std::vector<std::string> listed;
    for (const Cor7zArchiveEntry* entry : entries)
        listed.push_back((entry->GetType() == e7Z_ENTRY_FOLDER ? "D " : "F ") + std::string(entry->GetPath()));
    return listed;
}

class ListingFile : public testing::Test {
protected:
    ScratchFolder folder{"listing"};
    // An unlisted archive: its name is no archive, so nothing is run.
    Cor7zArchive archive{"listing.txt"};

    // Checks with EXPECT because gtest's ASSERT macros need a function that returns void. After a
    // failed parse the test therefore goes on and compares whatever entries there are.
    std::vector<std::string> Parse(const std::string& lines)
    {
        const std::string path = folder / "l.txt";
        WriteTextFile(path, kBanner + lines + kTotals);
        EXPECT_EQ(0, archive.ParseListFile(path.c_str()));
        return Listed(archive.GetAllEntries());
    }
};

TEST_F(ListingFile, AttributeColumnDecidesKindAndSkipsHiddenAndSystemEntries)
{
    // An H or S drops the entry, be it a file or a folder, while R alone does not: of these eight
    // rows, hidden.txt, Thumbs.db and .git go and five stay. An entry is a folder when its first
    // attribute column is D.
    const std::vector<std::string> listed = Parse(Line("D....", "0", "0", "mymod") +
                                                  Line(".....", "3", "3", "mymod\\InfoZip.txt") +
                                                  Line("....A", "3", "3", "mymod\\Windows.txt") +
                                                  Line(".R..A", "3", "3", "mymod\\readonly.txt") +
                                                  Line("..H.A", "3", "3", "mymod\\hidden.txt") +
                                                  Line("...SA", "3", "3", "mymod\\Thumbs.db") +
                                                  Line("DR...", "0", "0", "mymod\\rofolder") +
                                                  Line("D.H..", "0", "0", "mymod\\.git"));
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro's arguments at the commas.
    EXPECT_EQ((std::vector<std::string>{"D mymod", "F mymod\\infozip.txt", "F mymod\\windows.txt",
                                        "F mymod\\readonly.txt", "D mymod\\rofolder"}),
              listed);
}

TEST_F(ListingFile, NamesStayWholeWhateverTheSizeColumnsHold)
{
    // In a solid archive the packed size may be blank, so a reader that counts words would take
    // the start of a name for a size. The name "10" next to the sizes 10 and 20 catches a search
    // for the name by its text, and 4294967296 is one more than 32 bits can hold.
    const std::vector<std::string> listed = Parse(Line("....A", "2", "18", "maps\\my map.bsp") +
                                                  Line("....A", "4", "", "maps\\2fort.bsp") +
                                                  Line("....A", "4", "", "Maps\\Solid Name.BSP") +
                                                  Line("....A", "10", "20", "10") +
                                                  Line("....A", "7", "", "123") +
                                                  Line("....A", "4294967296", "5000000000", "big.vpk") +
                                                  Line("....A", "1", "1", "-1.bsp"));
    EXPECT_EQ((std::vector<std::string>{"F maps\\my map.bsp", "F maps\\2fort.bsp", "F maps\\solid name.bsp", "F 10",
                                        "F 123", "F big.vpk", "F -1.bsp"}),
              listed);
    // The extension is matched whatever its case in the listing: "Solid Name.BSP" is included.
    EXPECT_EQ((std::vector<std::string>{"F maps\\my map.bsp", "F maps\\2fort.bsp", "F maps\\solid name.bsp",
                                        "F -1.bsp"}),
              Listed(archive.GetBSPEntries()));
}

TEST_F(ListingFile, LinesWithoutEntriesProduceNothing)
{
    // Parse also expects a result of 0 here, so a listing that yields no entries is not a failure.
    const std::vector<std::string> listed = Parse("2026-12-14 14:22:26 ....A\n" +            // no fields
                                                  Line("....A", "5x", "", "badSize.txt") +   // no number
                                                  Line("xy..A", "5", "5", "bad.txt") +       // not attributes
                                                  std::string("Comment = D.... 0 0 x\n") +   // pattern elsewhere
                                                  "short\n\n");
    EXPECT_TRUE(listed.empty());
}

// Names are read at the name column, so digits and blanks at their start stay.
TEST_F(ListingFile, NamesThatBeginWithDigitsOrBlanksStayWhole)
{
    // With the packed size blank, the 123 of "123 evil.bsp" could pass for that size. In the
    // expected strings one blank follows the kind letter and the rest belong to the name, hence
    // three before the 7.
    const std::vector<std::string> listed = Parse(Line("....A", "4", "", "123 evil.bsp") + Line("....A", "4", "", "  7 lead.bsp") +
                                                  Line("....A", "3", "", "5 5") + Line("D....", "0", "", " 9"));
    EXPECT_EQ((std::vector<std::string>{"F 123 evil.bsp", "F   7 lead.bsp", "F 5 5", "D  9"}), listed);
}

// 7zr prints the archive's comment in the header block, before the table;
// lines there that look like entries, or a whole imitated table, list nothing.
TEST_F(ListingFile, OnlyTheArchivesOwnTableIsRead)
{
    const std::string separator = "------------------- ----- ------------ ------------  ------------------------\n";
    const std::string titles = "   Date      Time    Attr         Size   Compressed  Name\n";
    // Two rows stand before any separator and a third sits in a complete imitated table. A reader
    // that began at the first separator would list corvan\hl2.mod.
    const std::string comment = "Comment = \n" + Line("....A", "1", "1", "..\\..\\comment_evil.bsp") +
                                Line("....A", "1", "1", "gameinfo.txt") + titles + separator +
                                Line("....A", "1", "1", "corvan\\hl2.mod") + separator + "\n";
    const std::string path = folder / "comment.txt";
    // Written without Parse, since kBanner already ends with the table's separator and the comment
    // has to come before it.
    WriteTextFile(path, "Listing archive: x.zip\n\n--\nPath = x.zip\nType = zip\n" + comment + titles + separator +
                            Line("....A", "4", "4", "maps\\only.bsp") + kTotals);
    ASSERT_EQ(0, archive.ParseListFile(path.c_str()));
    EXPECT_EQ((std::vector<std::string>{"F maps\\only.bsp"}), Listed(archive.GetAllEntries()));
}

TEST_F(ListingFile, LongLinesDoNotEndTheListing)
{
    // The name has 609 characters. The short row after it shows that reading resumes at the next
    // real line and does not take the rest of the long one for a row.
    const std::string longName = "deep\\" + std::string(600, 'n') + ".bsp";
    const std::vector<std::string> listed = Parse(Line("....A", "1", "1", longName) + Line("....A", "1", "1", "after.txt"));
    EXPECT_EQ((std::vector<std::string>{"F " + longName, "F after.txt"}), listed);
}

TEST_F(ListingFile, UnreadableFileIsMinusOne)
{
    // A missing file and a null path give the same result, and neither leaves entries behind.
    EXPECT_EQ(-1, archive.ParseListFile((folder / "missing.txt").c_str()));
    EXPECT_EQ(-1, archive.ParseListFile(nullptr));
    EXPECT_TRUE(archive.GetAllEntries().empty());
}

struct UnderPathCase {
    const char* folder;
    int includeSelf;
    // In the form Listed gives, in listing order.
    std::vector<std::string> expected;
};

// Uses WithParamInterface rather than TestWithParam, which would bring in a second testing::Test
// base beside the one from ListingFile.
class EntriesUnderPath : public ListingFile, public testing::WithParamInterface<UnderPathCase> {};

TEST_P(EntriesUnderPath, GivesDirectChildrenInListingOrder)
{
    // Holds two near misses for "maps": mapsx\b.bsp shares its first letters without being inside
    // it, and maps\graphs\a.ain lies one level too deep.
    Parse(Line("D....", "0", "0", "maps") + Line("....A", "1", "1", "maps\\a.bsp") + Line("D....", "0", "0", "maps\\graphs") +
          Line("....A", "1", "1", "maps\\graphs\\a.ain") + Line("....A", "1", "1", "mapsx\\b.bsp") +
          Line("....A", "1", "1", "readme.txt"));
    const UnderPathCase& c = GetParam();
    // The caller owns the returned list and must delete it. An unknown folder gives an empty list,
    // not null, as the "corvan" case shows.
    Cor7zEntryList* children = archive.GetEntriesUnderPath(c.folder, c.includeSelf);
    ASSERT_NE(nullptr, children);
    EXPECT_EQ(c.expected, Listed(*children));
    delete children;
}

// "MAPS" must find the lower-case stored path. With includeSelf set, the folder comes first
// because its own row does.
INSTANTIATE_TEST_SUITE_P(
    Folders, EntriesUnderPath,
    testing::Values(UnderPathCase{"maps", 0, {"F maps\\a.bsp", "D maps\\graphs"}},
                    UnderPathCase{"MAPS", 1, {"D maps", "F maps\\a.bsp", "D maps\\graphs"}},
                    UnderPathCase{"maps\\graphs", 0, {"F maps\\graphs\\a.ain"}},
                    UnderPathCase{"corvan", 0, {}}));

TEST_F(ListingFile, TopLevelAndSearchQueries)
{
    Parse(Line("D....", "0", "0", "maps") + Line("....A", "1", "1", "maps\\a.bsp") + Line("....A", "1", "1", "Readme.TXT"));
    Cor7zEntryList* topLevel = archive.GetTopLevelEntries();
    EXPECT_EQ((std::vector<std::string>{"D maps", "F readme.txt"}), Listed(*topLevel));
    // Frees the list but not its entries: "maps" was in it and is still read from the archive
    // below.
    delete topLevel;
    // A null folder gives null, unlike an unknown one, which gives an empty list.
    EXPECT_EQ(nullptr, archive.GetEntriesUnderPath(nullptr, 1));

    ASSERT_NE(nullptr, archive.GetFirstEntryWithString("maps"));
    // Both "maps" and "maps\a.bsp" contain the text; the earlier row wins.
    EXPECT_STREQ("maps", archive.GetFirstEntryWithString("maps")->GetPath());
    EXPECT_STREQ("maps\\a.bsp", archive.GetFirstEntryWithString(".bsp")->GetPath());
    EXPECT_EQ(nullptr, archive.GetFirstEntryWithString("README")); // paths are lower case
}

TEST(ArchiveEntry, StoresLowerCasePathAndGivesFileName)
{
    const Cor7zArchiveEntry entry("Maps\\Sub\\Coast 01.BSP", e7Z_ENTRY_FILE);
    EXPECT_STREQ("maps\\sub\\coast 01.bsp", entry.GetPath());
    EXPECT_EQ("coast 01.bsp", entry.GetFileName());
    EXPECT_EQ(e7Z_ENTRY_FILE, entry.GetType());
    EXPECT_EQ("top.txt", Cor7zArchiveEntry("top.txt", e7Z_ENTRY_FILE).GetFileName());

    // A null path stays null in GetPath, while GetFileName gives an empty string, so only the
    // former needs a null check.
    const Cor7zArchiveEntry empty(nullptr, e7Z_ENTRY_FOLDER);
    EXPECT_EQ(nullptr, empty.GetPath());
    EXPECT_EQ("", empty.GetFileName());
}

// 7zr's technical listing ("l -slt"), shaped as 7-Zip 26 prints it.
const char kTechnicalHead[] = "\r\n7-Zip 26.03 (x64) : Copyright (c) 1999-2026 Igor Pavlov : 2026-09-03\r\n\r\n"
                              "Scanning the drive for archives:\r\n1 file, 354 bytes (1 KiB)\r\n\r\n"
                              "Listing archive: x.zip\r\n\r\n--\r\nPath = x.zip\r\nType = zip\r\nPhysical Size = 354\r\n";

// Ends the last property's line but adds no blank line, so blocks follow each other directly and
// the next "Path" line has to begin the new entry.
std::string Block(const std::string& path, const std::string& properties)
{
    return "Path = " + path + "\r\n" + properties + "\r\n";
}

// One entry as "F name size crc [enc] [hidden] modified", or "D name ...";
// "-" for what the listing did not tell.
std::vector<std::string> ReadTechnical(const std::string& text)
{
    std::vector<std::string> read;
    // Entries refer to their name and time by offset and length within the text, so they can only
    // be read against the same buffer.
    for (const TechnicalListingEntry& entry : ReadSevenZipTechnicalListing(text.data(), text.size())) {
        char crc[16] = "-";
        if (entry.hasCrc)
            std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(entry.crc));
        std::string line = (entry.type == e7Z_ENTRY_FOLDER ? "D " : "F ") + text.substr(entry.nameStart, entry.nameLength) +
                           " " + (entry.hasSize ? std::to_string(entry.size) : "-") + " " + crc;
        if (entry.encrypted)
            line += " enc";
        if (entry.hiddenOrSystem)
            line += " hidden";
        line += " " + (entry.modifiedLength ? text.substr(entry.modifiedStart, entry.modifiedLength) : "-");
        read.push_back(line);
    }
    return read;
}

TEST(TechnicalListing, ReadsEveryPropertyOfEachEntry)
{
    // "7z folder" has no Folder line, so the D in its attributes must decide. Case matters there:
    // the lower-case letters of "sdN" and the Unix mode of unix.txt mean neither folder nor
    // hidden.
    const std::string text =
        kTechnicalHead + std::string("\r\n----------\r\n") +
        Block("maps\\a.bsp", "Folder = -\r\nSize = 3\r\nPacked Size = 3\r\nModified = 2027-01-04 17:14:56\r\n"
                             "Attributes = A\r\nEncrypted = -\r\nComment = \r\nCRC = 46EA081F\r\nMethod = Store") +
        Block("maps", "Folder = +\r\nSize = 0\r\nAttributes = D drwxrwxr-x\r\nCRC = ") +
        Block("7z folder", "Size = 0\r\nAttributes = D\r\nModified = 2027-01-04 17:13:54.4794445") +
        Block("locked.txt", "Size = 4294967296\r\nCRC = ed6f7a7a\r\nEncrypted = +\r\nMethod = LZMA2:12 7zAES:19\r\nBlock = 0") +
        Block("Thumbs.db", "Size = 1\r\nAttributes = HSA\r\nCRC = 00000000") +
        Block("unix.txt", "Size = 2\r\nAttributes =  -rw-r--r--\r\nCRC = 0A97191D") +
        Block("sparse", "Size = 2\r\nAttributes = sdN") + "\r\n";
    // An empty CRC, as for maps, counts as absent, but 00000000 is a real value; hence hasCrc
    // beside the number. The time is kept as printed, fraction included.
    EXPECT_EQ((std::vector<std::string>{"F maps\\a.bsp 3 46EA081F 2027-01-04 17:14:56", "D maps 0 - -",
                                        "D 7z folder 0 - 2027-01-04 17:13:54.4794445",
                                        "F locked.txt 4294967296 ED6F7A7A enc -", "F Thumbs.db 1 00000000 hidden -",
                                        "F unix.txt 2 0A97191D -", "F sparse 2 - -"}),
              ReadTechnical(text));
}

// A name may hold anything that fits on a line: the key ends at the first
// " = ", and only a "Path" line begins an entry.
TEST(TechnicalListing, NamesThatImitateItsLinesStayWhole)
{
    // For the second block the line reads "Path = Path = p.txt": the key ends at the first " = "
    // and the rest is the name. The name "CRC = 12345678" must not set the checksum, which comes
    // from the entry's own CRC line.
    const std::string text = kTechnicalHead + std::string("\r\n----------\r\n") +
                             Block("name = x = y.txt", "Size = 2\r\nCRC = DBB21A79") +
                             Block("Path = p.txt", "Size = 2\r\nCRC = 0A97191D") + Block("a=b", "Size = 1") +
                             Block(" = lead", "Size = 1") + Block("CRC = 12345678", "Size = 1\r\nCRC = 00000001") +
                             Block("trail =", "Size = 1");
    EXPECT_EQ((std::vector<std::string>{"F name = x = y.txt 2 DBB21A79 -", "F Path = p.txt 2 0A97191D -",
                                        "F a=b 1 - -", "F  = lead 1 - -", "F CRC = 12345678 1 00000001 -",
                                        "F trail = 1 - -"}),
              ReadTechnical(text));
}

// 7zr prints the archive's comment, the one value it spreads over lines,
// in the archive's block before the last separator: an imitated separator
// and imitated entries there list nothing.
TEST(TechnicalListing, OnlyEntriesAfterTheLastSeparatorCount)
{
    // Starting at the first separator would list fake.bsp and evil.bsp as entries.
    const std::string comment = "Comment = \r\n{\r\narch\r\n}\r\n----------\r\nPath = fake.bsp\r\nSize = 3\r\n\r\n"
                                "Path = ..\\..\\evil.bsp\r\nSize = 1\r\n}\r\n";
    const std::string text = kTechnicalHead + comment + "\r\n----------\r\n" + Block("maps\\only.bsp", "Size = 4");
    EXPECT_EQ((std::vector<std::string>{"F maps\\only.bsp 4 - -"}), ReadTechnical(text));
    // Without a separator nothing is an entry, not even the archive's own path.
    EXPECT_TRUE(ReadTechnical(kTechnicalHead + std::string("Comment = x\r\n\r\n")).empty());
}

TEST(TechnicalListing, MissingFieldsAndBrokenValuesAreToldAsAbsent)
{
    // A bad value is dropped whole: "3x" does not become 3, seven digits or a G make no CRC, and
    // the twenty nines exceed 64 bits. The sizes 3 and 9, which have no name, must not end up on
    // "bare". "glued" begins a new entry without a blank line before it. Lines end in a bare
    // newline here, and the last has none.
    const std::string text = std::string("----------\n") + "Path = bare\n\n" + "Path = \nSize = 3\n\n" +
                             "Size = 9\nCRC = 11111111\n\n" + // no path: no entry
                             "Path = badsize\nSize = 3x\nCRC = 1234567\n\n" +
                             "Path = huge\nSize = 99999999999999999999\nCRC = 1234567G\n\n" +
                             "Path = next\nSize = 5\nPath = glued\nSize = 6\nCRC = ABCDEF01\n" + "Errors: 1\n" +
                             "Path = last\nModified =";
    EXPECT_EQ((std::vector<std::string>{"F bare - - -", "F badsize - - -", "F huge - - -", "F next 5 - -",
                                        "F glued 6 ABCDEF01 -", "F last - - -"}),
              ReadTechnical(text));
}

struct ExtractionCase {
    // -1 counts as 0 decoded, so 5 of 10 files alone give 25.
    int percent;
    long long filesWritten;
    // With 0 entries there is no share of files to add, and the percentage stands alone: 60 stays
    // 60.
    long long entries;
    int shown;
};

// The bar of an extraction: decoded data and written files count alike,
// and it stays below 100 until 7zr has ended.
TEST(ExtractionProgress, CountsTheDecodedDataAndTheWrittenFilesAlike)
{
    // Each half counts for 50: 100 percent decoded with 500 of 1000 files gives 50 + 25 = 75. Too
    // many files (1200 of 1000) or a percentage of 250 still stops at 99.
    const ExtractionCase cases[] = {{-1, 0, 1000, 0},   {100, 0, 1000, 50},  {100, 500, 1000, 75},
                                    {100, 1000, 1000, 99}, {100, 1200, 1000, 99}, {40, 0, 1, 20},
                                    {-1, 5, 10, 25},     {60, 0, 0, 60},      {100, 0, 0, 99},
                                    {250, 3, 0, 99}};
    // The loop goes on after a mismatch, so the streamed inputs are needed to tell which case
    // failed.
    for (const ExtractionCase& c : cases)
        EXPECT_EQ(c.shown, (SevenZipWatch::Progress{c.percent, c.filesWritten}.ExtractedPercent(c.entries)))
            << c.percent << " " << c.filesWritten << " " << c.entries;
}

} // namespace
