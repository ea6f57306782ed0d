/*
 * Checks how the chapter title keys of a game's localisation files are renamed to a new file part,
 * from the whole upgrade on disk down to the single steps. The fixture tests write bytes into a
 * scratch mod folder, run the upgrader and compare the resulting file byte for byte. The remaining
 * tests work in memory: one feeds the state machine character by character, one compares the
 * renaming with a slow reference on random texts, and one checks how a new key is built. Two steps
 * recur throughout: chapters are collected in number order, and then the first occurrence of each
 * collected key in the raw text is replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ChapterKeyRenaming.h"
#include "CorChapterTitleUpgradeFSM.h"
#include "CorChapterTitleUpgrader.h"
#include "LocalizationChoice.h"
#include "TestFiles.h"

namespace {

// Builds little-endian UTF-16: the mark FF FE, then each character followed by a zero high byte.
// This holds only for ASCII input, so 'A' becomes 41 00.
std::string Utf16(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Ends inside the open Tokens block, so the lines of a case follow directly as its entries. Only
// the first case closes the two braces.
const char kHeader[] = "\"lang\"\r\n{\r\n\"Language\" \"English\"\r\n\"Tokens\"\r\n{\r\n";

struct ChapterCase {
    const char* name;
    const char* lines;    // after the header
    const char* expected; // the same lines renamed for the file part P
};

// The expected texts follow from collecting chapter 1, then 2, and so on, while replacing the
// first place where a key's text stands. In the second case chapter 1 is collected from the second
// line, chapter 3 is skipped because 2 is due, and the last line supplies chapter 2. Its key also
// stands on the first line, so that one is renamed and the last line keeps X. Comments, longer
// words and lines without a title are searched as well, though they supply no chapter.
const ChapterCase kChapterCases[] = {
    {"two chapters", "\"Old_Chapter1_Title\" \"One\"\r\n\"Old_Chapter2_Title\" \"Two\"\r\n}\r\n}\r\n",
     "\"P_Chapter1_Title\" \"One\"\r\n\"P_Chapter2_Title\" \"Two\"\r\n}\r\n}\r\n"},
    {"keys starting at 2, the earlier occurrence renamed",
     "\"X_Chapter2_Title\" \"b\"\r\n\"X_Chapter1_Title\" \"a\"\r\n\"X_Chapter3_Title\" \"c\"\r\n"
     "\"X_Chapter2_Title\" \"b2\"\r\n",
     "\"P_Chapter2_Title\" \"b\"\r\n\"P_Chapter1_Title\" \"a\"\r\n\"X_Chapter3_Title\" \"c\"\r\n"
     "\"X_Chapter2_Title\" \"b2\"\r\n"},
    {"capitals with a lower-case chapter word", "\"OLD_chapter1_title\" \"One\"\r\n",
     "\"P_chapter1_title\" \"One\"\r\n"},
    {"all capitals", "\"OLD_CHAPTER1_TITLE\" \"One\"\r\n\"Old_Chapter2_Title\" \"Two\"\r\n",
     "\"P_CHAPTER1_TITLE\" \"One\"\r\n\"P_Chapter2_Title\" \"Two\"\r\n"},
    {"earlier occurrence in a comment", "// Old_Chapter1_Title comes first\r\n\"Old_Chapter1_Title\" \"One\"\r\n",
     "// P_Chapter1_Title comes first\r\n\"Old_Chapter1_Title\" \"One\"\r\n"},
    {"earlier occurrence inside a longer text",
     "\"Hint\" \"Old_Chapter1_Title_Help\"\r\n\"Old_Chapter1_Title\" \"One\"\r\n",
     "\"Hint\" \"P_Chapter1_Title_Help\"\r\n\"Old_Chapter1_Title\" \"One\"\r\n"},
    {"a line with one quoted string is passed over", "\"Old_Chapter1_Title\"\r\n\"Old_Chapter1_Title\" \"One\"\r\n",
     "\"P_Chapter1_Title\"\r\n\"Old_Chapter1_Title\" \"One\"\r\n"},
    {"no chapters", "\"Other\" \"text\"\r\n", "\"Other\" \"text\"\r\n"},
};

class ChapterTitles : public testing::Test {
protected:
    std::string Resource(const std::string& name) const { return mMod / ("resource\\" + name); }

    // Runs one complete upgrade and returns the raw bytes of the output, whose name comes from the
    // file part and not from the input: "P" gives P_english.txt.
    std::string Upgrade(const std::string& inputBytes, const char* inputName = "old_english.txt",
                        const char* filePart = "P")
    {
        WriteTextFile(Resource(inputName), inputBytes);
        CorChapterTitleUpgrader upgrader(mMod.Path().c_str(), inputName, filePart);
        upgrader.UpgradeChapterTitles();
        return ReadFileBytes(Resource(std::string(filePart) + "_english.txt"));
    }

    // GoogleTest builds a new fixture for each test, but several Upgrade calls within one test
    // share this folder and overwrite the same files.
    ScratchFolder mMod{"mod"};
};

TEST_F(ChapterTitles, RenamesTheChapterKeysOfUtf16And8BitFiles)
{
    for (const ChapterCase& c : kChapterCases) {
        SCOPED_TRACE(c.name);
        const std::string input = std::string(kHeader) + c.lines;
        // The output is UTF-16 whichever encoding came in, so one expected value serves both runs
        // below.
        const std::string expected = Utf16(std::string(kHeader) + c.expected);
        EXPECT_EQ(expected, Upgrade(Utf16(input)));
        EXPECT_EQ(expected, Upgrade(input));
    }
}

TEST_F(ChapterTitles, DropsBytesOutsideAscii)
{
    // The control byte 01 goes as well as E9, although it lies within ASCII.
    const std::string input = std::string("\"Old_Chapter1_Title\" \"Caf\xE9\x01\"\n");
    EXPECT_EQ(Utf16("\"P_Chapter1_Title\" \"Caf\"\n"), Upgrade(input));
    // A UTF-16 unit with an ASCII byte leaves that byte behind.
    EXPECT_EQ(Utf16("\"AA&\"\n"), Upgrade(std::string("\xFF\xFE\"\0A\x01\x41\x26\"\0\n\0", 12)));
}

TEST_F(ChapterTitles, RewritesAFileAlreadyNamedAfterTheFilePartInPlace)
{
    // The key already carries P, so renaming it yields the same text, and input and output are the
    // same file. The content must survive being read and written back under one name.
    const std::string text = std::string(kHeader) + "\"P_Chapter1_Title\" \"One\"\r\n";
    EXPECT_EQ(Utf16(text), Upgrade(Utf16(text), "P_english.txt"));
}

TEST_F(ChapterTitles, WritesNothingWithoutALocalisationFile)
{
    // Stands at the path the upgrade would write to, so output from any of the three runs below,
    // with an empty, a missing and a null name, would replace this text.
    WriteTextFile(Resource("P_english.txt"), "kept");
    CorChapterTitleUpgrader(mMod.Path().c_str(), "", "P").UpgradeChapterTitles();
    CorChapterTitleUpgrader(mMod.Path().c_str(), "missing.txt", "P").UpgradeChapterTitles();
    CorChapterTitleUpgrader(mMod.Path().c_str(), nullptr, "P").UpgradeChapterTitles();
    EXPECT_EQ("kept", ReadFileBytes(Resource("P_english.txt")));
}

// Of a mod's files, the one with its chapter titles is the first whose keys
// the upgrade renames, read as the upgrade reads it.
TEST_F(ChapterTitles, TheFileWithChapterTitlesIsTheFirstWhoseKeysTheUpgradeRenames)
{
    const std::vector<std::pair<const char*, std::string>> files = {
        {"hint_english.txt", Utf16(std::string(kHeader) + "\"Mod_Hint\" \"x\"\r\n")},
        {"later_english.txt", std::string(kHeader) + "\"Mod_Chapter2_Title\" \"Two\"\r\n"}, // no first chapter
        {"bare_english.txt", "\"Mod_Chapter1_Title\"\r\n"},                               // a key without its text
        {"caps_english.txt", Utf16(std::string(kHeader) + "\"MOD_CHAPTER1_TITLE\" \"One\"\r\n")},
        {"also_english.txt", std::string(kHeader) + "\"Mod_Chapter1_Title\" \"One\"\r\n"},
    };
    // The unreadable path takes index 0 and still counts, which puts caps_english.txt at index 4,
    // ahead of the equally suitable also_english.txt.
    std::vector<std::string> paths = {Resource("missing_english.txt")};
    for (const auto& [name, bytes] : files) {
        WriteTextFile(Resource(name), bytes);
        paths.push_back(Resource(name));
    }
    EXPECT_EQ(4u, FirstFileWithChapterTitles(paths));
    // Keeps indexes 0 to 3, none of which qualifies. The result 4 now equals the number of paths
    // and means "not found", just as 0 does for the empty list.
    paths.resize(4);
    EXPECT_EQ(4u, FirstFileWithChapterTitles(paths)) << "none holds them";
    EXPECT_EQ(0u, FirstFileWithChapterTitles({}));
}

TEST(ChapterTitleMachine, CollectsTheNextExpectedChapterOnly)
{
    CorChapterTitleUpgradeFSM fsm;
    // Chapter 2 comes too early and is passed over, chapter 1 is taken, its repeat is ignored
    // because 2 is now due, and the capital spelling of 2 is accepted.
    const std::string text = "\"a_chapter2_title\" \"x\"\n\"b_Chapter1_Title\" \"first\"\n"
                             "\"c_chapter1_title\" \"again\"\n\"d_CHAPTER2_TITLE\" \"open\n line\"\n";
    // An open quote carries over the line end, which joins the text twice.
    for (char c : text)
        fsm.ProcessCharacter(c);
    const CorChapterTitleUpgradeFSM::TitleList expected = {{"b_Chapter1_Title", "first"},
                                                           {"d_CHAPTER2_TITLE", "open\n\n line"}};
    EXPECT_EQ(expected, fsm.GetChapterTitles());
}

// The definition, written apart from the library's own one-by-one renaming:
// key after key, the text is rebuilt around the first place, from the
// start, where the whole key stands.
std::string RenamedByDefinition(const std::string& text, const std::vector<ChapterKeyRename>& renames)
{
    std::string current = text;
    for (const ChapterKeyRename& rename : renames) {
        // Adding the key size to the position, instead of subtracting it from the text size, keeps
        // the unsigned arithmetic from wrapping when the key is longer than the text.
        for (size_t at = 0; at + rename.key.size() <= current.size(); ++at) {
            if (std::equal(rename.key.begin(), rename.key.end(), current.begin() + at)) {
                current = current.substr(0, at) + rename.newKey + current.substr(at + rename.key.size());
                // Only one place is replaced per key. The next key then searches the changed text
                // from its start, so it can match inside a new key written just before.
                break;
            }
        }
    }
    return current;
}

TEST(ChapterKeyRenaming, MatchesTheDefinitionOnRandomTexts)
{
    // The fixed seed makes a failing round come up again when the same build is run again.
    std::mt19937 random(42);
    // Prefixes and file parts contain chapter words on purpose, so that renames can affect each
    // other. With the file part Old_chapter2_title, x_Chapter1_Title becomes
    // Old_chapter2_title_Chapter1_Title, which contains a possible key for chapter 2.
    const std::vector<std::string> prefixes = {"Old", "P", "x", "Old_Chapter2_Title", ""};
    const std::vector<std::string> words = {"_Chapter", "_chapter", "_CHAPTER", "_Title", "_title", "1", "2", "3",
                                            "Old", "P", "x", " ", "\n", "\"", "_"};
    const std::vector<std::string> fileParts = {"P", "Old", "Old_chapter2_title", "x_Chapter3", "_chapter", ""};
    // The closing check computes 2000 * 2 / 3 = 1333 in integers, so the scan must succeed in at
    // least 1334 rounds.
    const int rounds = 2000;
    int scanned = 0; // rounds that the token scan renamed on its own
    for (int round = 0; round < rounds; ++round) {
        const size_t count = 1 + random() % 4;
        std::vector<std::string> keys;
        // Chapter numbers run from 1 without gaps, in the order in which the renames are applied
        // later. About one key in four gets a trailing x, so a shorter key can be the beginning of
        // a longer text.
        for (size_t n = 1; n <= count; ++n) {
            const char* spellings[] = {"_Chapter", "_chapter", "_CHAPTER"};
            keys.push_back(prefixes[random() % prefixes.size()] + spellings[random() % 3] + std::to_string(n) +
                           (random() % 2 ? "_Title" : "_title") + (random() % 4 ? "" : "x"));
        }
        std::string text;
        // Between 0 and 29 pieces, so empty texts occur too. About a third of the pieces are whole
        // keys; the rest are fragments that may join up into keys or near misses.
        const int pieces = static_cast<int>(random() % 30);
        for (int i = 0; i < pieces; ++i)
            text += random() % 3 ? words[random() % words.size()] : keys[random() % keys.size()];
        const std::string filePart = fileParts[random() % fileParts.size()];
        std::vector<ChapterKeyRename> renames;
        for (const std::string& key : keys)
            renames.push_back({key, RenamedChapterKey(key, filePart)});
        SCOPED_TRACE(text);
        const std::string expected = RenamedByDefinition(text, renames);
        ASSERT_EQ(expected, RenameFirstOccurrences(text, renames));
        std::string renamed;
        // A false result means the scan did not handle this set of renames, so its output is not
        // compared. RenameFirstOccurrences must be right in either case.
        if (RenameThroughChapterTokens(text, renames, renamed)) {
            ASSERT_EQ(expected, renamed) << "the token scan alone";
            ++scanned;
        }
    }
    // The scan is the path taken; the one-by-one renaming only where renames
    // interact (about a sixth of these texts, made to interact).
    EXPECT_GT(scanned, rounds * 2 / 3);
}

TEST(ChapterKeyRenaming, NewKeyStartsAtTheChapterWord)
{
    EXPECT_EQ("P_Chapter1_Title", RenamedChapterKey("Old_Chapter1_Title", "P"));
    // Of the two chapter words the second counts, so everything before it, "a_chapter9_Old", gives
    // way to P.
    EXPECT_EQ("P_Chapter1_Title", RenamedChapterKey("a_chapter9_Old_Chapter1_Title", "P"));
    // The part from the chapter word on keeps its own spelling, here in lower case and below in
    // capitals.
    EXPECT_EQ("P_chapter1_title", RenamedChapterKey("OLD_chapter1_title", "P"));
    EXPECT_EQ("P_CHAPTER1_TITLE", RenamedChapterKey("OLD_CHAPTER1_TITLE", "P"));
}

} // namespace
