// dirpack.exe through its process, as BuildPakFile runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "PakReader.h"
#include "TestFiles.h"

namespace {

// Runs dirpack.exe as a child process on folders built in a scratch directory, then checks its
// exit status, its standard error text and the bytes of the PAK file it leaves. Pack starts the
// tool and collects the first two; ReadBack parses the archive, and Members flattens the result
// into one string so that a whole archive is compared at once. Each test gets a fresh fixture,
// with mPak as the usual target.
struct PackResult {
    int status;
    std::string error; // what dirpack wrote to standard error
};

class DirpackTest : public testing::Test {
protected:
    PackResult Pack(const std::string& folder, const std::string& pak)
    {
        const std::string errors = mWork / "errors.txt";
        // cmd is needed for the 2> redirection, which truncates errors.txt, so repeated calls in
        // one test see only their own messages.
        const int status =
            RunProgramIn(mWork.Path(), "cmd /c dirpack.exe \"" + folder + "\" \"" + pak + "\" 2> \"" + errors + "\"");
        return {status, ReadFileBytes(errors)};
    }

    std::vector<PakMember> ReadBack(const std::string& pak)
    {
        std::vector<PakMember> members;
        std::string why;
        // EXPECT rather than ASSERT, because ASSERT macros cannot be used in a function that
        // returns a value; after a failure the caller still gets whatever members holds.
        EXPECT_TRUE(ReadPakMembers(pak, members, why)) << why;
        return members;
    }

    ScratchFolder mWork{"dirpack"};
    // Must stay declared after mWork, which its initializer uses.
    std::string mPak = mWork / "pak0.pak";
};

std::string Members(const std::vector<PakMember>& members)
{
    std::string text;
    for (const PakMember& member : members)
        text += member.name + "=" + member.bytes + ";";
    return text;
}

TEST_F(DirpackTest, PacksANestedFolderWithEveryByte)
{
    // The explicit length keeps the leading NUL; CR LF and 0x1a are bytes that text-mode file
    // access on Windows would alter.
    const std::string binary("\0\x01\xff\r\n\x1a", 6);
    const std::string large(300000, 'L');
    WriteFixtureTree(mWork / "mod", {FixtureFile("maps\\c1a0.bsp", binary), FixtureFile("titles.txt", "TITLES"),
                                     FixtureFile("sound\\ambience\\deep\\wind.wav", large),
                                     FixtureFile("empty.cfg", ""), FixtureFolder("models\\nothing")});

    const PackResult result = Pack(mWork / "mod", mPak);
    ASSERT_EQ(0, result.status) << result.error;
    EXPECT_EQ("", result.error);
    // Names come back with forward slashes, the empty file is still a member, and the empty folder
    // models\nothing leaves no trace.
    EXPECT_EQ("empty.cfg=;maps/c1a0.bsp=" + binary + ";sound/ambience/deep/wind.wav=" + large + ";titles.txt=TITLES;",
              Members(ReadBack(mPak)));
    EXPECT_FALSE(PathExists(mPak + ".part"));
}

TEST_F(DirpackTest, EmptyFolderGivesAnEmptyDirectory)
{
    CreateFolder(mWork / "empty\\only\\folders");
    ASSERT_EQ(0, Pack(mWork / "empty", mPak).status);
    // A bare 12-byte header: the magic, a little-endian directory offset of 12 (just past the
    // header) and a directory length of 0.
    EXPECT_EQ(std::string("PACK\x0c\0\0\0\0\0\0\0", 12), ReadFileBytes(mPak));
}

TEST_F(DirpackTest, RepackingReplacesTheOldFile)
{
    WriteFixtureTree(mWork / "mod", {FixtureFile("a.txt", "new")});
    WriteTextFile(mPak, std::string(5000, 'o'));
    ASSERT_EQ(0, Pack(mWork / "mod", mPak).status);
    EXPECT_EQ("a.txt=new;", Members(ReadBack(mPak)));
}

TEST_F(DirpackTest, NamesUpToFiftyFiveCharactersFit)
{
    // 5 characters for the folder and slash, 46 for the m's and 4 for the extension make 55; the
    // 47 used in the failure test make 56.
    WriteFixtureTree(mWork / "mod", {FixtureFile("maps\\" + std::string(46, 'm') + ".bsp", "m")});
    ASSERT_EQ(0, Pack(mWork / "mod", mPak).status);
    EXPECT_EQ(55u, ReadBack(mPak).at(0).name.size());
}

TEST_F(DirpackTest, FailsWithAMessageAndLeavesNoFile)
{
    WriteFixtureTree(mWork / "mod", {FixtureFile("a.txt", "a")});
    WriteFixtureTree(mWork / "long", {FixtureFile("a.txt"), FixtureFile("maps\\" + std::string(47, 'm') + ".bsp")});
    CreateFolder(mWork / "taken.pak");
    struct Case {
        const char* what;
        std::string folder;
        std::string pak;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"missing folder", mWork / "absent", mPak, 2, "dirpack: no such folder: "},
        {"file for a folder", mWork / "mod\\a.txt", mPak, 2, "dirpack: no such folder: "},
        {"target in a missing folder", mWork / "mod", mWork / "absent\\pak0.pak", 3, "dirpack: cannot write "},
        {"target is a folder", mWork / "mod", mWork / "taken.pak", 3, "dirpack: cannot write "},
        {"name of 56 characters", mWork / "long", mPak, 4, "dirpack: name longer than 55 characters: maps/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackResult result = Pack(c.folder, c.pak);
        EXPECT_EQ(c.status, result.status);
        // Position 0 means the output must start with the message; the path after it is not
        // compared.
        EXPECT_EQ(0u, result.error.find(c.message)) << result.error;
        EXPECT_EQ(1, std::count(result.error.begin(), result.error.end(), '\n')) << result.error;
        EXPECT_FALSE(PathExists(mPak));
        EXPECT_FALSE(PathExists(c.pak + ".part"));
    }
    EXPECT_TRUE(IsFolder(mWork / "taken.pak"));

    // A failed run leaves an earlier PAK file as it was.
    WriteTextFile(mPak, "earlier");
    EXPECT_EQ(4, Pack(mWork / "long", mPak).status);
    EXPECT_EQ("earlier", ReadFileBytes(mPak));
}

TEST_F(DirpackTest, WrongArgumentsShowHowToCallIt)
{
    const std::string errors = mWork / "errors.txt";
    // Called directly because Pack always passes two arguments.
    EXPECT_EQ(1, RunProgramIn(mWork.Path(), "cmd /c dirpack.exe 2> \"" + errors + "\""));
    EXPECT_EQ("dirpack: usage: dirpack <folder> <pakfile>\r\n", ReadFileBytes(errors));
}

} // namespace
