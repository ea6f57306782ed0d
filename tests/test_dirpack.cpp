// dirpack.exe through its process, as BuildPakFile runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "PakReader.h"
#include "TestFiles.h"

namespace {

struct PackResult {
    int status;
    std::string error; // what dirpack wrote to standard error
};

class DirpackTest : public testing::Test {
protected:
    PackResult Pack(const std::string& folder, const std::string& pak)
    {
        const std::string errors = work_ / "errors.txt";
        const int status =
            RunProgramIn(work_.Path(), "cmd /c dirpack.exe \"" + folder + "\" \"" + pak + "\" 2> \"" + errors + "\"");
        return {status, ReadFileBytes(errors)};
    }

    std::vector<PakMember> ReadBack(const std::string& pak)
    {
        std::vector<PakMember> members;
        std::string why;
        EXPECT_TRUE(ReadPakMembers(pak, members, why)) << why;
        return members;
    }

    ScratchFolder work_{"dirpack"};
    std::string pak_ = work_ / "pak0.pak";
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
    const std::string binary("\0\x01\xff\r\n\x1a", 6);
    const std::string large(300000, 'L');
    WriteFixtureTree(work_ / "mod", {FixtureFile("maps\\c1a0.bsp", binary), FixtureFile("titles.txt", "TITLES"),
                                     FixtureFile("sound\\ambience\\deep\\wind.wav", large),
                                     FixtureFile("empty.cfg", ""), FixtureFolder("models\\nothing")});

    const PackResult result = Pack(work_ / "mod", pak_);
    ASSERT_EQ(0, result.status) << result.error;
    EXPECT_EQ("", result.error);
    EXPECT_EQ("empty.cfg=;maps/c1a0.bsp=" + binary + ";sound/ambience/deep/wind.wav=" + large + ";titles.txt=TITLES;",
              Members(ReadBack(pak_)));
    EXPECT_FALSE(PathExists(pak_ + ".part"));
}

TEST_F(DirpackTest, EmptyFolderGivesAnEmptyDirectory)
{
    CreateFolder(work_ / "empty\\only\\folders");
    ASSERT_EQ(0, Pack(work_ / "empty", pak_).status);
    EXPECT_EQ(std::string("PACK\x0c\0\0\0\0\0\0\0", 12), ReadFileBytes(pak_));
}

TEST_F(DirpackTest, RepackingReplacesTheOldFile)
{
    WriteFixtureTree(work_ / "mod", {FixtureFile("a.txt", "new")});
    WriteTextFile(pak_, std::string(5000, 'o'));
    ASSERT_EQ(0, Pack(work_ / "mod", pak_).status);
    EXPECT_EQ("a.txt=new;", Members(ReadBack(pak_)));
}

TEST_F(DirpackTest, NamesUpToFiftyFiveCharactersFit)
{
    WriteFixtureTree(work_ / "mod", {FixtureFile("maps\\" + std::string(46, 'm') + ".bsp", "m")});
    ASSERT_EQ(0, Pack(work_ / "mod", pak_).status);
    EXPECT_EQ(55u, ReadBack(pak_).at(0).name.size());
}

TEST_F(DirpackTest, FailsWithAMessageAndLeavesNoFile)
{
    WriteFixtureTree(work_ / "mod", {FixtureFile("a.txt", "a")});
    WriteFixtureTree(work_ / "long", {FixtureFile("a.txt"), FixtureFile("maps\\" + std::string(47, 'm') + ".bsp")});
    CreateFolder(work_ / "taken.pak");
    struct Case {
        const char* what;
        std::string folder;
        std::string pak;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"missing folder", work_ / "absent", pak_, 2, "dirpack: no such folder: "},
        {"file for a folder", work_ / "mod\\a.txt", pak_, 2, "dirpack: no such folder: "},
        {"target in a missing folder", work_ / "mod", work_ / "absent\\pak0.pak", 3, "dirpack: cannot write "},
        {"target is a folder", work_ / "mod", work_ / "taken.pak", 3, "dirpack: cannot write "},
        {"name of 56 characters", work_ / "long", pak_, 4, "dirpack: name longer than 55 characters: maps/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackResult result = Pack(c.folder, c.pak);
        EXPECT_EQ(c.status, result.status);
        EXPECT_EQ(0u, result.error.find(c.message)) << result.error;
        EXPECT_EQ(1, std::count(result.error.begin(), result.error.end(), '\n')) << result.error;
        EXPECT_FALSE(PathExists(pak_));
        EXPECT_FALSE(PathExists(c.pak + ".part"));
    }
    EXPECT_TRUE(IsFolder(work_ / "taken.pak"));

    // A failed run leaves an earlier PAK file as it was.
    WriteTextFile(pak_, "earlier");
    EXPECT_EQ(4, Pack(work_ / "long", pak_).status);
    EXPECT_EQ("earlier", ReadFileBytes(pak_));
}

TEST_F(DirpackTest, WrongArgumentsShowHowToCallIt)
{
    const std::string errors = work_ / "errors.txt";
    EXPECT_EQ(1, RunProgramIn(work_.Path(), "cmd /c dirpack.exe 2> \"" + errors + "\""));
    EXPECT_EQ("dirpack: usage: dirpack <folder> <pakfile>\r\n", ReadFileBytes(errors));
}

} // namespace
