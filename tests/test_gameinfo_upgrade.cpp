/*
 * Runs the GameInfo.txt upgrader on files in a scratch mod folder and compares the rewritten file,
 * its backup and the result code with what is expected. Expected texts come from two sources:
 * hand-written pairs, in which <S> stands for the search-path text, and ReferenceUpgrade, a slow
 * but simple model of the same state machine. The fixture sets up a Steam sandbox first and then
 * asks the library for the search path of hl2, which both sources insert. Inputs are mostly
 * written with bare line feeds, while the upgraded file is expected with CR LF, so expected texts
 * go through WithCrLf before they are compared.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CorGameInfoSteamPipeUpgrader.h"
#include "CorStorePrefs.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

using Upgrader = CorGameInfoSteamPipeUpgrader;

// The search goes on behind the inserted value, so a value that contains the placeholder is not
// replaced again. The placeholder must not be empty, or the loop would not end.
std::string Replaced(std::string text, const std::string& placeholder, const std::string& value)
{
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

// The upgrade as the machine is defined, searching the whole buffer after
// every character: the reference for the linear matching.
std::string ReferenceUpgrade(const std::string& input, const std::string& searchPath)
{
    // A row applies when the machine is in state from and the text gathered so far contains the
    // token. States 1, 4 and 6 mean that a block's key was read, 2, 5 and 7 that its brace is
    // open, and 10, 9 and 8 that it has just closed. State 3 is the rest of a title line and 11
    // the rest of a comment.
    struct Transition {
        const char* token;
        int from;
        int to;
    };
    static const Transition table[] = {
        {"\"gameinfo\"", 0, 1}, {"filesystem", 2, 4}, {"searchpaths", 5, 6}, {"title", 2, 3},
        {"//", 0, 11},          {"//", 1, 11},        {"//", 2, 11},          {"//", 4, 11},
        {"//", 5, 11},          {"//", 6, 11},        {"//", 7, 11},          {"gameinfo", 0, 1},
    };
    // A stack: leaving a comment or a title line returns to the state that was interrupted. Inside
    // SearchPaths it reads 0, 1, 2, 4, 5, 6, 7.
    std::vector<int> states = {0};
    std::string buffer;
    std::string output;
    for (char c : input) {
        const int old = states.back();
        bool consumed = true;
        // Braces have no effect here until the line feed. The skipped text still goes into the
        // buffer, and after a comment it stays there: words or a second // in the comment can
        // match at the next character.
        if (old == 3 || old == 11) {
            consumed = c == '\n';
            if (consumed)
                states.pop_back();
        } else if (c == '{' && (old == 1 || old == 4 || old == 6)) {
            states.push_back(old == 1 ? 2 : old == 4 ? 5 : 7);
        } else if (c == '}' && (old == 2 || old == 5 || old == 7)) {
            states.push_back(old == 2 ? 10 : old == 5 ? 9 : 8);
        } else {
            consumed = false;
        }
        if (!consumed) {
            buffer += c;
            std::string lowered = buffer;
            for (char& l : lowered)
                l = static_cast<char>(l >= 'A' && l <= 'Z' ? l + 32 : l);
            // At most one row applies per character. Emptying the buffer keeps the same word from
            // matching twice.
            for (const Transition& t : table) {
                if (t.from == states.back() && lowered.find(t.token) != std::string::npos) {
                    buffer.clear();
                    states.push_back(t.to);
                    break;
                }
            }
            // Drops the closing state together with the block and key states below it, so 4, 5, 6,
            // 7, 8 becomes 4, 5. It happens at the character after the brace, which is used up by
            // this: in "}}}" the second brace only completes the first close, and the third closes
            // the next block.
            if (states.back() >= 8 && states.back() <= 10)
                states.resize(states.size() - 3);
        }
        // Unlike a comment, a title line leaves nothing behind, so a title such as "SearchPaths
        // FileSystem" opens no block.
        if (old == 3 && states.back() == 2)
            buffer.clear();
        // The closing brace has not been written yet, so the search path lands inside the block.
        // State 8 lasts for this one character, which gives one insertion per block.
        if (states.back() == 8)
            output += "\n" + searchPath + "\n";
        output += c;
    }
    return output;
}

class GameInfoUpgrade : public testing::Test {
protected:
    void SetUp() override { mSearchPath = TakeText(CorStorePrefs::GetSearchPathForGame("hl2")); }

    std::string GameInfoPath() const { return mMod / "GameInfo.txt"; }
    std::string BackupPath() const { return mMod / "GameInfo.txt.backup.txt"; }

    // Overwrites GameInfo.txt before it upgrades, so a test that wants to upgrade a file a second
    // time has to call the upgrader itself.
    int Upgrade(const std::string& bytes, const char* game = "hl2")
    {
        WriteTextFile(GameInfoPath(), bytes);
        CorGameInfoSteamPipeUpgrader upgrader(mMod.Path().c_str(), game);
        return upgrader.UpgradeGameInfo();
    }

    // The upgraded file, with <S> standing for the search-path text.
    void ExpectUpgradedTo(const std::string& input, const std::string& expected)
    {
        // kUpgraded also comes back when no SearchPaths block was found and the text stays the
        // same.
        ASSERT_EQ(Upgrader::kUpgraded, Upgrade(input));
        // The placeholder is filled in before the line ends are converted, so line feeds within
        // the search path become CR LF too. The backup is compared with the raw input, since it
        // must keep the original bytes.
        EXPECT_EQ(WithCrLf(Replaced(expected, "<S>", mSearchPath)), ReadFileBytes(GameInfoPath()));
        EXPECT_EQ(input, ReadFileBytes(BackupPath()));
    }

    // The order of the members matters: the sandbox is built in the folder declared before it, and
    // both exist when SetUp asks for the search path.
    ScratchFolder mSteamFolder{"steam"};
    SteamSandbox mSteam{mSteamFolder.Path()};
    ScratchFolder mMod{"mod"};
    std::string mSearchPath;
};

const char kTypical[] =
    "\"GameInfo\"\n{\n\tgame \"My Mod\"\n\ttitle \"My Mod\"\n\ttype singleplayer_only\n"
    "\tFileSystem\n\t{\n\t\tSteamAppId 220\n\t\tSearchPaths\n\t\t{\n"
    "\t\t\tGame |gameinfo_path|.\n\t\t}\n\t}\n}\n";

TEST_F(GameInfoUpgrade, AddsTheSearchPathInFrontOfTheClosingBraceOfSearchPaths)
{
    // TakeText gives "<null>" for a missing text. Without this check, an absent search path could
    // pass as the expected insertion.
    ASSERT_NE("<null>", mSearchPath);
    // The tabs in front of the brace were already written when the search path is inserted, so
    // they end up on a line of their own and the brace starts a line without indentation.
    ExpectUpgradedTo(kTypical, "\"GameInfo\"\n{\n\tgame \"My Mod\"\n\ttitle \"My Mod\"\n\ttype singleplayer_only\n"
                               "\tFileSystem\n\t{\n\t\tSteamAppId 220\n\t\tSearchPaths\n\t\t{\n"
                               "\t\t\tGame |gameinfo_path|.\n\t\t\n<S>\n}\n\t}\n}\n");
}

struct UpgradeCase {
    const char* name;
    const char* input; // line feeds only
    const char* expected;
};

// Some results look odd but are pinned on purpose. In the nested-block case the inner closing
// brace ends GameInfo, so the later FileSystem is not recognised and nothing is inserted. In the
// case with a second //, the leftover // turns the next line into a comment, hiding the brace of
// SearchPaths; the following brace, that of FileSystem, gets the search path instead.
const UpgradeCase kUpgradeCases[] = {
    {"lower-case keys",
     "\"gameinfo\"\n{\n\tfilesystem\n\t{\n\t\tsearchpaths\n\t\t{\n\t\t\tgame x\n\t\t}\n\t}\n}\n",
     "\"gameinfo\"\n{\n\tfilesystem\n\t{\n\t\tsearchpaths\n\t\t{\n\t\t\tgame x\n\t\t\n<S>\n}\n\t}\n}\n"},
    {"two SearchPaths blocks",
     "\"GameInfo\"\n{\n FileSystem\n {\n  SearchPaths\n  {\n   a\n  }\n  SearchPaths\n  {\n   b\n  }\n }\n}\n",
     "\"GameInfo\"\n{\n FileSystem\n {\n  SearchPaths\n  {\n   a\n  \n<S>\n}\n  SearchPaths\n  {\n   b\n  \n<S>\n}\n"
     " }\n}\n"},
    {"no SearchPaths block", "\"GameInfo\"\n{\n\tgame x\n\tFileSystem\n\t{\n\t\tSteamAppId 220\n\t}\n}\n",
     "\"GameInfo\"\n{\n\tgame x\n\tFileSystem\n\t{\n\t\tSteamAppId 220\n\t}\n}\n"},
    {"nested block before FileSystem ends the GameInfo block",
     "\"GameInfo\"\n{\n\thidden_maps\n\t{\n\t\t\"test\" 1\n\t}\n\tFileSystem\n\t{\n\t\tSearchPaths\n\t\t{\n\t\t\ta\n"
     "\t\t}\n\t}\n}\n",
     "\"GameInfo\"\n{\n\thidden_maps\n\t{\n\t\t\"test\" 1\n\t}\n\tFileSystem\n\t{\n\t\tSearchPaths\n\t\t{\n\t\t\ta\n"
     "\t\t}\n\t}\n}\n"},
    {"comment naming FileSystem",
     "\"GameInfo\"\n{\n\t// FileSystem settings follow\n\tgame x\n\tFileSystem\n\t{\n\t\tSearchPaths\n\t\t{\n"
     "\t\t\ta\n\t\t}\n\t}\n}\n",
     "\"GameInfo\"\n{\n\t// FileSystem settings follow\n\tgame x\n\tFileSystem\n\t{\n\t\tSearchPaths\n\t\t{\n"
     "\t\t\ta\n\t\t\n<S>\n}\n\t}\n}\n"},
    {"comment holding a second //",
     "\"GameInfo\"\n{\n\tFileSystem\n\t{\n\t\tSearchPaths\n\t\t{\n\t\t\ta\n\t\t\t// see http://example.com\n"
     "\t\t}\n\t}\n}\n",
     "\"GameInfo\"\n{\n\tFileSystem\n\t{\n\t\tSearchPaths\n\t\t{\n\t\t\ta\n\t\t\t// see http://example.com\n"
     "\t\t}\n\t\n<S>\n}\n}\n"},
    {"whole file on one line", "\"GameInfo\"{FileSystem{SearchPaths{Game |gameinfo_path|.}}}",
     "\"GameInfo\"{FileSystem{SearchPaths{Game |gameinfo_path|.\n<S>\n}}}"},
    {"title line naming SearchPaths",
     "\"GameInfo\"\n{\n\ttitle \"SearchPaths FileSystem\"\n\tFileSystem\n\t{\n\t\tSearchPaths\n\t\t{\n\t\t\ta\n"
     "\t\t}\n\t}\n}\n",
     "\"GameInfo\"\n{\n\ttitle \"SearchPaths FileSystem\"\n\tFileSystem\n\t{\n\t\tSearchPaths\n\t\t{\n\t\t\ta\n"
     "\t\t\n<S>\n}\n\t}\n}\n"},
};

TEST_F(GameInfoUpgrade, FollowsTheBlocksAsTheMachineReadsThem)
{
    for (const UpgradeCase& c : kUpgradeCases) {
        SCOPED_TRACE(c.name);
        ExpectUpgradedTo(c.input, c.expected);
    }
}

TEST_F(GameInfoUpgrade, ReadsCrLfAndWritesCrLf)
{
    // The reference reads the text with line feeds only, so equality shows that CR LF in the input
    // changes neither the matching nor the output.
    ASSERT_EQ(Upgrader::kUpgraded, Upgrade(WithCrLf(kTypical)));
    EXPECT_EQ(WithCrLf(ReferenceUpgrade(kTypical, mSearchPath)), ReadFileBytes(GameInfoPath()));
}

// An upgraded file is left as it is: the search paths stand in it once, and
// the backup keeps the file as it was before the first upgrade.
TEST_F(GameInfoUpgrade, AgainLeavesTheUpgradedFileAndTheBackupAlone)
{
    ASSERT_EQ(Upgrader::kUpgraded, Upgrade(kTypical));
    const std::string first = ReadFileBytes(GameInfoPath());
    for (int again = 0; again < 2; ++again) {
        // Made directly, because the helper Upgrade would write the original text again and hide
        // what a repeated run does.
        CorGameInfoSteamPipeUpgrader upgrader(mMod.Path().c_str(), "hl2");
        ASSERT_EQ(Upgrader::kUpgraded, upgrader.UpgradeGameInfo());
        EXPECT_EQ(kTypical, ReadFileBytes(BackupPath()));
        EXPECT_EQ(first, ReadFileBytes(GameInfoPath()));
    }
}

// Random texts of GameInfo words, braces, comments and line ends, compared
// with the machine that searches its whole buffer after every character.
TEST_F(GameInfoUpgrade, MatchesTheWholeBufferSearchOnRandomTexts)
{
    // Keywords also come in halves, such as "File" and "System" or two single slashes, so that
    // matches form across pieces. Braces and line feeds are listed twice to make them more
    // frequent, as the state changes depend on them.
    const std::vector<std::string> pieces = {
        "\"GameInfo\"", "gameinfo", "GAMEINFO", "{", "}", "}", "{", "FileSystem", "filesystem", "SearchPaths",
        "searchpaths", "title", "//", "/", "\n", "\n", " ", "\t", "x", "Game |gameinfo_path|.", "\"", "File",
        "System", "Search", "Paths", "Game", "Info", "ti", "tle"};
    // A fixed seed, used with plain remainders instead of a library distribution, gives the same
    // texts on every run.
    std::mt19937 random(20261214);
    for (int round = 0; round < 300; ++round) {
        std::string input;
        const int count = 10 + static_cast<int>(random() % 80);
        for (int i = 0; i < count; ++i)
            input += pieces[random() % pieces.size()];
        // Prints the generated text with a failure; the ASSERTs below stop at the first text that
        // differs.
        SCOPED_TRACE(input);
        ASSERT_EQ(Upgrader::kUpgraded, Upgrade(input));
        ASSERT_EQ(WithCrLf(ReferenceUpgrade(input, mSearchPath)), ReadFileBytes(GameInfoPath()));
    }
}

TEST_F(GameInfoUpgrade, ResultCodes)
{
    WriteTextFile(GameInfoPath(), kTypical);
    EXPECT_EQ(Upgrader::kMissingPathOrGame, Upgrader(nullptr, "hl2").UpgradeGameInfo());
    EXPECT_EQ(Upgrader::kMissingPathOrGame, Upgrader(mMod.Path().c_str(), "").UpgradeGameInfo());
    // hl is refused like a name that is not known at all, because there is no search path to
    // insert for either.
    EXPECT_EQ(Upgrader::kNoSearchPathForGame, Upgrader(mMod.Path().c_str(), "hl").UpgradeGameInfo());
    EXPECT_EQ(Upgrader::kNoSearchPathForGame, Upgrader(mMod.Path().c_str(), "unknown").UpgradeGameInfo());
    // Checked after all four refusals: none of them may touch the file or leave a backup.
    EXPECT_EQ(kTypical, ReadFileBytes(GameInfoPath()));
    EXPECT_FALSE(PathExists(BackupPath()));

    // Null constructor arguments are accepted as long as the setters supply both values before the
    // upgrade.
    CorGameInfoSteamPipeUpgrader upgrader(nullptr, nullptr);
    upgrader.SetPath(mMod.Path().c_str());
    upgrader.SetGame("hl2");
    EXPECT_EQ(Upgrader::kUpgraded, upgrader.UpgradeGameInfo());
}

TEST_F(GameInfoUpgrade, MissingGameInfoIsNotCreated)
{
    CorGameInfoSteamPipeUpgrader upgrader(mMod.Path().c_str(), "hl2");
    EXPECT_EQ(Upgrader::kFileNotRewritten, upgrader.UpgradeGameInfo());
    EXPECT_FALSE(PathExists(GameInfoPath()));
}

TEST_F(GameInfoUpgrade, BackupThatCannotBeWrittenLeavesGameInfoAsItWas)
{
    // A folder of the backup's name keeps the backup file from being created. GameInfo.txt must
    // then stay unchanged, since it would be rewritten with no copy to return to.
    CreateFolder(BackupPath());
    EXPECT_EQ(Upgrader::kFileNotRewritten, Upgrade(kTypical));
    EXPECT_EQ(kTypical, ReadFileBytes(GameInfoPath()));
}

} // namespace
