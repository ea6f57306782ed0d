// The manifest of an installation as text: what is written reads back, and
// text of another shape is refused whole.
#include <gtest/gtest.h>

#include <string>

#include "Crc32.h"
#include "InstallManifest.h"
#include "PlacementManifest.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

// Writes a filled manifest to text and parses that text into a fresh one, so writer and parser are
// held to each other and not to a fixed layout. The values are picked to break a careless format.
TEST(InstallManifestText, ReadsBackWhatWasWritten)
{
    InstallManifest manifest;
    manifest.id = "gordon/hl2-x.7z/123/456";
    // Not kFinished, which a text of the first layout gets without any state line: a state lost on
    // the way would then go unnoticed.
    manifest.state = InstallState::kPlaced;
    manifest.target = "C:\\Steam\\steamapps\\sourcemods\\hl2-x.7z";
    manifest.createdFolders = {manifest.target, manifest.target + "\\maps"};
    // Fields stand in a line with spaces between them and the path comes last, so "a map.bsp" must
    // keep its space. The write time needs more than 32 bits, and 0x0badf00d must keep its leading
    // zero to make eight digits. The second file leaves out the CRC and the generated mark, to
    // test their defaults.
    manifest.files = {{manifest.target + "\\maps\\a map.bsp", 42, 133000000000000000ULL, true, 0x0badf00d},
                      {manifest.target + "\\100% done.txt", 0, 1},
                      {manifest.target + "\\gameinfo.txt", 7, 2, true, 0x12345678, true}};
    InstallManifest read;
    ASSERT_TRUE(ParseManifest(ManifestText(manifest), read));
    EXPECT_EQ(manifest.id, read.id);
    EXPECT_EQ(InstallState::kPlaced, read.state);
    EXPECT_EQ(manifest.target, read.target);
    EXPECT_EQ(manifest.createdFolders, read.createdFolders);
    // Asserted, not expected, because the lines below index the files.
    ASSERT_EQ(3u, read.files.size());
    EXPECT_EQ(manifest.files[0].path, read.files[0].path);
    EXPECT_EQ(42u, read.files[0].size);
    EXPECT_EQ(133000000000000000ULL, read.files[0].writeTime);
    EXPECT_TRUE(read.files[0].hasCrc);
    EXPECT_EQ(0x0badf00du, read.files[0].crc);
    EXPECT_FALSE(read.files[1].hasCrc);
    EXPECT_FALSE(read.files[0].generated);
    EXPECT_TRUE(read.files[2].generated);
    EXPECT_EQ(0x12345678u, read.files[2].crc);
    // The installed name is the second of the id's parts between slashes.
    EXPECT_EQ("hl2-x.7z", InstalledNameOfId(read.id));
}

// Only finished installations were listed before manifests carried a state.
TEST(InstallManifestText, FirstLayoutReadsAsFinished)
{
    InstallManifest read;
    // Header 1 with no state line. In the file line, 1 is the size, 2 the write time, and "-" says
    // that no CRC is known.
    ASSERT_TRUE(ParseManifest("corworks install manifest 1\nid a/b/1/2\ntarget C:\\x\nfile 1 2 - C:\\x\\a\n", read));
    EXPECT_EQ(InstallState::kFinished, read.state);
    ASSERT_EQ(1u, read.files.size());
    EXPECT_FALSE(read.files[0].generated);
}

// The name goes into the test's name, the text to the parser.
struct RefusedCase {
    const char* name;
    const char* text;
};

class RefusedManifest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedManifest, IsNoManifestAtAll)
{
    InstallManifest read;
    // Filled beforehand, so that a parser which fails but leaves its output alone is caught as
    // well.
    read.id = "left over";
    EXPECT_FALSE(ParseManifest(GetParam().text, read));
    // Most texts hold a good id and target before the bad line, so this also shows that nothing
    // read up to there is handed out.
    EXPECT_TRUE(read.id.empty() && read.target.empty() && read.files.empty() && read.createdFolders.empty());
}

// Most cases spoil one thing in a text that would otherwise be read. 99999999999999999999 is above
// the 64-bit limit of 18446744073709551615; "badf00d" is valid hexadecimal but one digit short. A
// state line is required once under header 2 and refused under header 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedManifest,
    testing::Values(RefusedCase{"empty", ""},
                    RefusedCase{"no header", "id a/b/1/2\ntarget C:\\x\n"},
                    RefusedCase{"no id", "corworks install manifest 1\ntarget C:\\x\n"},
                    RefusedCase{"no target", "corworks install manifest 1\nid a/b/1/2\n"},
                    RefusedCase{"size not a number", "corworks install manifest 1\nid a/b/1/2\ntarget C:\\x\nfile 1x 2 0badf00d C:\\x\\a\n"},
                    RefusedCase{"size out of range",
                                "corworks install manifest 1\nid a/b/1/2\ntarget C:\\x\nfile 99999999999999999999 2 - C:\\x\\a\n"},
                    RefusedCase{"file without path", "corworks install manifest 1\nid a/b/1/2\ntarget C:\\x\nfile 1 2 0badf00d\n"},
                    RefusedCase{"CRC not hexadecimal", "corworks install manifest 1\nid a/b/1/2\ntarget C:\\x\nfile 1 2 0badf00g C:\\x\\a\n"},
                    RefusedCase{"CRC of seven digits", "corworks install manifest 1\nid a/b/1/2\ntarget C:\\x\nfile 1 2 badf00d C:\\x\\a\n"},
                    RefusedCase{"file without CRC", "corworks install manifest 1\nid a/b/1/2\ntarget C:\\x\nfile 1 2 C:\\x\\a\n"},
                    RefusedCase{"no state", "corworks install manifest 2\nid a/b/1/2\ntarget C:\\x\n"},
                    RefusedCase{"unknown state", "corworks install manifest 2\nid a/b/1/2\nstate done\ntarget C:\\x\n"},
                    RefusedCase{"two states",
                                "corworks install manifest 2\nid a/b/1/2\nstate placed\nstate finished\ntarget C:\\x\n"},
                    RefusedCase{"state in the first layout",
                                "corworks install manifest 1\nid a/b/1/2\nstate placed\ntarget C:\\x\n"},
                    RefusedCase{"generated without CRC field",
                                "corworks install manifest 2\nid a/b/1/2\nstate placed\ntarget C:\\x\ngenerated 1 2 C:\\x\\a\n"},
                    RefusedCase{"unknown line", "corworks install manifest 1\nid a/b/1/2\ntarget C:\\x\nremove C:\\\n"}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return ParamName(param.index, param.param.name); });

// The CRC-32 of a placed file comes from the listing, which 7zr checked the
// written bytes against, so no placed file is read again; only a file the
// listing told nothing of, or of another size than 7zr wrote, is read.
TEST(PlacementManifest, TakesTheListedCrcAndReadsOnlyWhatTheListingDidNotTell)
{
    ScratchFolder folder("placement manifest");
    WriteTextFile(folder / "listed.txt", "abc");
    WriteTextFile(folder / "unlisted.txt", "hello");
    WriteTextFile(folder / "other size.txt", "xyz");
    // The test puts no files here, so bytes can be read only from the scratch folder, where they
    // lie before placing.
    const std::string target = folder / "target";
    const std::vector<FilePlacement> placements = {{"listed.txt", target + "\\listed.txt"},
                                                   {"unlisted.txt", target + "\\unlisted.txt"},
                                                   {"other size.txt", target + "\\other size.txt"}};
    // Sources, listed bytes and placements belong together by index, so all three keep the same
    // order.
    std::vector<FolderItem> sources(3);
    sources[0].name = "listed.txt";
    sources[0].size = 3;
    sources[1].name = "unlisted.txt";
    sources[1].size = 5;
    sources[2].name = "other size.txt";
    sources[2].size = 3;
    // Not the CRC of "abc": so it shows that the file was not read.
    const std::vector<ListedBytes> listed = {{true, 0x12345678, 3}, {false, 0, 0}, {true, 0x0badf00d, 4}};
    // The third entry is listed with 4 bytes but its source has 3, so its listed CRC must be
    // dropped and the file read.
    const InstallManifest manifest =
        ManifestBeforePlacing(folder / "records", target, "id", placements, folder.Path(), sources, listed, {});
    ASSERT_EQ(3u, manifest.files.size());
    EXPECT_TRUE(manifest.files[0].hasCrc);
    EXPECT_EQ(0x12345678u, manifest.files[0].crc);
    EXPECT_TRUE(manifest.files[1].hasCrc);
    EXPECT_EQ(Crc32("hello", 5), manifest.files[1].crc);
    EXPECT_TRUE(manifest.files[2].hasCrc);
    // Had the listed value been taken despite the size, this would be 0x0badf00d.
    EXPECT_EQ(Crc32("xyz", 3), manifest.files[2].crc);
}

} // namespace
