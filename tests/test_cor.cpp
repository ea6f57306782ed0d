// cor.exe run as a user or a script runs it: argument errors with their
// statuses and messages, JSON read back, a whole install-to-uninstall round
// trip in a throwaway Steam installation, and the chapter pictures the build
// writes beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "JsonReader.h"
#include "LoopbackHttpServer.h"
#include "SteamSandbox.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"
#include "TreeSnapshot.h"

namespace {

// cor.exe sits in cor\ of the build, beside bin\ that holds this program.
std::string CorFolder()
{
    const std::string bin = ThisProgramFolder();
    return bin.substr(0, bin.find_last_of('\\')) + "\\cor";
}

std::string WithoutCr(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// cor.exe writes text mode; its lines are compared without their CRs.
ProgramRun RunCor(const std::string& arguments)
{
    ProgramRun run = RunProgram(CorFolder() + "\\cor.exe", arguments);
    run.output = WithoutCr(run.output);
    run.errors = WithoutCr(run.errors);
    return run;
}

struct ArgumentCase {
    const char* name;
    const char* arguments;
    const char* message; // the first line on standard error
    const char* usage;   // how the usage that follows it begins
};

class CorArguments : public testing::TestWithParam<ArgumentCase> {};

TEST_P(CorArguments, RefusesWithMessageAndUsage)
{
    const ProgramRun run = RunCor(GetParam().arguments);
    EXPECT_EQ(2, run.status);
    EXPECT_EQ("", run.output);
    EXPECT_EQ(std::string("cor: ") + GetParam().message + "\n\n" + GetParam().usage,
              run.errors.substr(0, std::strlen(GetParam().message) + 7 + std::strlen(GetParam().usage)));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, CorArguments,
    testing::Values(
        ArgumentCase{"NoCommand", "", "no command given", "Usage: cor <command>"},
        ArgumentCase{"UnknownCommand", "frobnicate x", "unknown command \"frobnicate\"", "Usage: cor <command>"},
        ArgumentCase{"MissingArgument", "install", "missing <archive>", "Usage: cor install <archive> [--user"},
        ArgumentCase{"ExtraArgument", "list x", "unexpected argument \"x\"", "Usage: cor list"},
        ArgumentCase{"MissingValue", "install a.7z --user", "--user needs a value <name>", "Usage: cor install"},
        ArgumentCase{"UnknownOption", "maps a.7z --bogus", "unknown option --bogus for maps", "Usage: cor maps"},
        ArgumentCase{"ValueForFlag", "steam --json=yes", "--json takes no value", "Usage: cor steam"},
        ArgumentCase{"MissingRequiredOption", "install-map a.bsp", "missing --game <game>",
                     "Usage: cor install-map <file.bsp> --game <game>"},
        ArgumentCase{"RatingTooHigh", "rate a.7z m 256", "a rating is a number from 0 to 255, not \"256\"",
                     "Usage: cor rate"},
        ArgumentCase{"RatingNegative", "rate a.7z m -1", "a rating is a number from 0 to 255, not \"-1\"",
                     "Usage: cor rate"},
        ArgumentCase{"RatingNotANumber", "rate a.7z m 1e2", "a rating is a number from 0 to 255, not \"1e2\"",
                     "Usage: cor rate"}),
    [](const testing::TestParamInfo<ArgumentCase>& param) { return std::string(param.param.name); });

TEST(CorHelp, ShowsTheToolAndEachCommandOnStandardOutput)
{
    const ProgramRun tool = RunCor("--help");
    EXPECT_EQ(0, tool.status);
    EXPECT_EQ(0u, tool.output.find("Usage: cor <command>"));
    for (const char* command : {"install <archive>", "install-map <file.bsp>", "inspect <archive>", "list", "maps",
                                "played", "rate", "play", "uninstall", "cleanup", "verify", "backup", "download",
                                "steam"})
        EXPECT_NE(std::string::npos, tool.output.find("\n  " + std::string(command))) << command;

    const ProgramRun command = RunCor("rate --help");
    EXPECT_EQ(0, command.status);
    EXPECT_EQ(0u, command.output.find("Usage: cor rate <installed> <map> <0-255> [--user <name>]\n"));
    EXPECT_EQ(command.output, RunCor("help rate").output);
    // Help wins over a bad word before it.
    EXPECT_EQ(0, RunCor("list --bogus --help").status);
}

// The build writes a VTF 7.2 picture of 64x64 RGBA8888 pixels and its
// material for every chapter.
TEST(ChapterPictures, AreVtf72ImagesWithTheirMaterials)
{
    for (int chapter = 1; chapter <= 15; ++chapter) {
        const std::string stem = CorFolder() + "\\resources\\chapter" + std::to_string(chapter);
        const std::string vtf = ReadFileBytes(stem + ".vtf");
        ASSERT_EQ(80u + 64 * 64 * 4, vtf.size()) << stem;
        auto u32 = [&](size_t at) {
            uint32_t value;
            std::memcpy(&value, vtf.data() + at, 4);
            return value;
        };
        auto u16 = [&](size_t at) {
            uint16_t value;
            std::memcpy(&value, vtf.data() + at, 2);
            return value;
        };
        EXPECT_EQ(std::string("VTF\0", 4), vtf.substr(0, 4));
        EXPECT_EQ(7u, u32(4));
        EXPECT_EQ(2u, u32(8));
        EXPECT_EQ(80u, u32(12));
        EXPECT_EQ(64, u16(16));
        EXPECT_EQ(64, u16(18));
        EXPECT_EQ(1, u16(24));                        // frames
        EXPECT_EQ(0u, u32(52));                       // RGBA8888
        EXPECT_EQ(1, vtf[56]);                        // mipmaps: the image only
        EXPECT_EQ(0xFFFFFFFFu, u32(57));              // no low-resolution image
        EXPECT_EQ(1, u16(63));                        // depth
        bool drawn = false; // some pixel differs from the first
        for (size_t at = 84; at < vtf.size() && !drawn; at += 4)
            drawn = vtf.compare(at, 4, vtf, 80, 4) != 0;
        EXPECT_TRUE(drawn) << stem;
        EXPECT_NE(std::string::npos, ReadFileBytes(stem + ".vmt").find("\"vgui/chapters/chapter" +
                                                                         std::to_string(chapter) + "\""));
    }
}

// Loose maps for Half-Life (a bundle) in a throwaway Steam installation whose
// first user is gordon.
class CorRoundTrip : public testing::Test {
protected:
    CorRoundTrip() : mFolder("steam"), mSteam(mFolder.Path())
    {
        RemoveTree(AppData() + "\\Corvan");
        MakeFixtureArchive(mArchive, "7zr",
                           {FixtureFile("crossfire2.bsp", "VBSP two"), FixtureFile("crossfire3.bsp", "VBSP three"),
                            FixtureFile("readme.txt", "Two maps.")});
    }

    static std::string AppData() { return TestRunFolder() + "\\appdata"; }

    ScratchFolder mFolder;
    SteamSandbox mSteam;
    const std::string mArchive = mFolder / "downloads\\hl1-crossfire-pack.7z";
    const std::string mTarget = SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\hl1-crossfire-pack.7z";
};

TEST_F(CorRoundTrip, InspectShowsThePlanAndWritesNothing)
{
    const TreeSnapshot steamBefore = TakeTreeSnapshot(mFolder.Path());
    const TreeSnapshot dataBefore = TakeTreeSnapshot(AppData());
    const TreeSnapshot tempBefore = TakeTreeSnapshot(TestRunFolder() + "\\temp");
    const ProgramRun run = RunCor("inspect \"" + mArchive + "\" --json");
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_EQ("", run.errors);
    const JsonValue report = ReadJson(run.output);
    ASSERT_EQ(JsonValue::eOBJECT, report.kind) << run.output;
    EXPECT_EQ("hl", report["game"].text);
    EXPECT_EQ(4, report["mod_type"]["number"].number);
    EXPECT_EQ("bundle", report["mod_type"]["name"].text);
    EXPECT_EQ(4, report["install_as"]["number"].number);
    EXPECT_FALSE(report["proper_bundle"].flag);
    EXPECT_EQ(JsonValue::eNULL, report["marker"].kind);
    EXPECT_EQ("without structure", report["installer"].text);
    EXPECT_EQ("GoldSrc bundle", report["post_installer"].text);
    EXPECT_EQ("gordon", report["user"].text);
    EXPECT_EQ(3u, report["entries"].items.size());
    EXPECT_EQ(TreeChanges(steamBefore, TakeTreeSnapshot(mFolder.Path())), std::vector<std::string>{});
    EXPECT_EQ(TreeChanges(dataBefore, TakeTreeSnapshot(AppData())), std::vector<std::string>{});
    EXPECT_EQ(TreeChanges(tempBefore, TakeTreeSnapshot(TestRunFolder() + "\\temp")), std::vector<std::string>{});
    // The plan names the folder that installing then fills.
    EXPECT_EQ(0, RunCor("install \"" + mArchive + "\"").status);
    EXPECT_TRUE(IsFolder(report["target_folder"].text)) << report["target_folder"].text;
}

// Downloads rarely carry a game prefix: --game names the game, and the
// installed name then carries its prefix.
TEST_F(CorRoundTrip, GameNamedOnTheCommandLineInstallsAnArchiveWithoutPrefix)
{
    const std::string plain = mFolder / "downloads\\crossfire-volume1.7z";
    ASSERT_TRUE(CopyFileA(mArchive.c_str(), plain.c_str(), FALSE));
    const ProgramRun refused = RunCor("install \"" + plain + "\"");
    EXPECT_EQ(1, refused.status);
    EXPECT_NE(std::string::npos, refused.errors.find("--game")) << refused.errors;

    const ProgramRun unknown = RunCor("install \"" + plain + "\" --game quake");
    EXPECT_EQ(1, unknown.status);
    EXPECT_NE(std::string::npos, unknown.errors.find("no archive name names the game quake; --game takes hl2ep1, hl2ep2, hl2, hl, portal, portal2, of, bs, swarm"))
        << unknown.errors;

    const JsonValue report = ReadJson(RunCor("inspect \"" + plain + "\" --game hl --json").output);
    EXPECT_EQ("hl", report["game"].text);
    const std::string target = SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\hl1-crossfire-volume1.7z";
    EXPECT_EQ(target, report["target_folder"].text);

    const ProgramRun install = RunCor("install \"" + plain + "\" --game hl");
    ASSERT_EQ(0, install.status) << install.errors;
    EXPECT_EQ("Installed hl1-crossfire-volume1.7z for gordon\n", install.output);
    EXPECT_EQ("VBSP two", ReadFileBytes(target + "\\maps\\crossfire2.bsp"));
    const JsonValue list = ReadJson(RunCor("list --json").output);
    ASSERT_EQ(1u, list["installations"].items.size());
    EXPECT_EQ("hl1-crossfire-volume1.7z", list["installations"][0]["name"].text);
    EXPECT_TRUE(PathExists(mFolder / "downloads\\crossfire-volume1.7z"));
    for (const auto& item : TakeTreeSnapshot(TestRunFolder() + "\\temp", true))
        EXPECT_EQ(std::string::npos, item.first.find("\\cor-")) << "left behind: " << item.first;
}

TEST_F(CorRoundTrip, InstallsListsRatesPlaysVerifiesAndUninstalls)
{
    const ProgramRun install = RunCor("install \"" + mArchive + "\"");
    ASSERT_EQ(0, install.status) << install.errors;
    EXPECT_EQ("Installed hl1-crossfire-pack.7z for gordon\n", install.output);
    EXPECT_EQ("", install.errors) << "no progress bar when standard error is a file";
    EXPECT_EQ("VBSP two", ReadFileBytes(mTarget + "\\maps\\crossfire2.bsp"));

    const std::string listed = RunCor("list --json").output;
    const JsonValue list = ReadJson(listed);
    ASSERT_EQ(1u, list["installations"].items.size()) << listed;
    EXPECT_EQ("hl1-crossfire-pack.7z", list["installations"][0]["name"].text);
    EXPECT_EQ("hl", list["installations"][0]["game"].text);
    EXPECT_EQ(4, list["installations"][0]["mod_type"].number);
    EXPECT_EQ(0u, RunCor("list --user alyx --json").output.find("{\n  \"user\": \"alyx\",\n  \"installations\": []"));

    EXPECT_EQ(0, RunCor("rate hl1-crossfire-pack.7z crossfire3 200").status);
    EXPECT_EQ(0, RunCor("played hl1-crossfire-pack.7z crossfire3.bsp").status);
    const ProgramRun unknownMap = RunCor("rate hl1-crossfire-pack.7z dust2 5");
    EXPECT_EQ(1, unknownMap.status);
    EXPECT_EQ("cor: no map matching \"dust2\" in hl1-crossfire-pack.7z\n", unknownMap.errors);
    const JsonValue maps = ReadJson(RunCor("maps hl1-crossfire-pack.7z --json").output);
    ASSERT_EQ(2u, maps["maps"].items.size());
    EXPECT_EQ("crossfire2.bsp", maps["maps"][0]["map"].text);
    EXPECT_EQ(JsonValue::eNULL, maps["maps"][0]["played"].kind);
    EXPECT_EQ(0, maps["maps"][0]["rating"].number);
    EXPECT_EQ("crossfire3.bsp", maps["maps"][1]["map"].text);
    EXPECT_EQ(16u, maps["maps"][1]["played"].text.size());
    EXPECT_EQ(200, maps["maps"][1]["rating"].number);

    // A bundle starts as a mod, at the map named.
    EXPECT_EQ(0, RunCor("play hl1-crossfire-pack.7z --map crossfire3.bsp").status);
    EXPECT_TRUE(WaitUntil([&] {
        return ReadFileBytes(mSteam.SteamCommandLog()).find("-applaunch 70 -game") != std::string::npos;
    }, 10000));
    EXPECT_NE(std::string::npos, ReadFileBytes(mSteam.SteamCommandLog()).find("+map \"crossfire3\""))
        << ReadFileBytes(mSteam.SteamCommandLog());

    const ProgramRun verified = RunCor("verify hl1-crossfire-pack.7z --json");
    EXPECT_EQ(0, verified.status) << verified.errors;
    EXPECT_EQ(3, ReadJson(verified.output)["checked"].number);
    DeleteFileA((mTarget + "\\maps\\crossfire3.bsp").c_str());
    const ProgramRun broken = RunCor("verify hl1-crossfire-pack.7z");
    EXPECT_EQ(1, broken.status);
    EXPECT_NE(std::string::npos, broken.output.find("missing:\n  " + mTarget + "\\maps\\crossfire3.bsp\n"))
        << broken.output;
    EXPECT_EQ("cor: 1 of 3 recorded paths of hl1-crossfire-pack.7z are missing\n", broken.errors);

    EXPECT_EQ(0, RunCor("uninstall hl1-crossfire-pack.7z").status);
    EXPECT_TRUE(WaitUntil([&] { return !PathExists(mTarget); }));
    EXPECT_TRUE(WaitUntil([&] { return RunCor("maps hl1-crossfire-pack.7z").status == 1; }));
    const ProgramRun again = RunCor("uninstall hl1-crossfire-pack.7z");
    EXPECT_EQ(1, again.status);
    EXPECT_EQ("cor: no installation hl1-crossfire-pack.7z for gordon\n", again.errors);
}

TEST_F(CorRoundTrip, SteamShowsWhatTheStorePreferencesFind)
{
    const ProgramRun run = RunCor("steam --json");
    ASSERT_EQ(0, run.status) << run.errors;
    const JsonValue steam = ReadJson(run.output);
    // Steam writes its own paths in lower case.
    EXPECT_EQ(Lower(mSteam.Root()), Lower(steam["steam_folder"].text));
    EXPECT_EQ(Lower(mSteam.SteamExe()), Lower(steam["steam_exe"].text));
    EXPECT_EQ(Lower(mSteam.SourceModsFolder()), Lower(steam["sourcemods_folder"].text));
    EXPECT_EQ(3u, steam["libraries"].items.size());
    EXPECT_EQ(Lower(mSteam.SecondLibrary()), Lower(steam["libraries"][1].text));
    ASSERT_EQ(JsonValue::eLIST, steam["games"].kind);
    bool foundHalfLife = false;
    for (const JsonValue& game : steam["games"].items) {
        EXPECT_TRUE(IsFolder(game["maps_folder"].text)) << game["name"].text;
        if (game["name"].text == "hl") {
            foundHalfLife = true;
            EXPECT_EQ(70, game["id"].number);
            EXPECT_EQ(Lower(SteamSandbox::GameFolder(mSteam.SecondLibrary(), "Half-Life") + "\\valve\\maps"),
                      Lower(game["maps_folder"].text));
        }
    }
    EXPECT_TRUE(foundHalfLife);
    EXPECT_EQ(2u, steam["users"].items.size());
    EXPECT_EQ("gordon", steam["users"][0].text);
    EXPECT_EQ("alyx", steam["users"][1].text);
}

TEST_F(CorRoundTrip, InstallsASingleMapWithALogAndBacksUpTheRecords)
{
    const std::string map = mFolder / "downloads\\lighthouse.bsp";
    WriteTextFile(map, "VBSP lighthouse");
    const std::string log = mFolder / "install.log";
    const ProgramRun run = RunCor("install-map \"" + map + "\" --game hl2 --user alyx --log \"" + log + "\"");
    ASSERT_EQ(0, run.status) << run.errors;
    EXPECT_EQ("Installed lighthouse.bsp as a mod of hl2 for alyx\n", run.output);
    EXPECT_EQ(0u, ReadFileBytes(log).find("Running command: cmd /c ")) << ReadFileBytes(log);
    const JsonValue maps = ReadJson(RunCor("maps lighthouse --user alyx --json").output);
    EXPECT_EQ("lighthouse.bsp", maps["maps"][0]["map"].text);

    const ProgramRun backup = RunCor("backup \"" + mFolder.Path() + "\" --user alyx");
    EXPECT_EQ(0, backup.status) << backup.errors;
    EXPECT_TRUE(IsFolder(mFolder.Path()) && PathExists(mFolder / "alyx.7z"));
}

TEST_F(CorRoundTrip, FailuresNameTheCallAndItsStatus)
{
    const ProgramRun missing = RunCor("install \"" + mFolder / "nothing.7z" + "\"");
    EXPECT_EQ(1, missing.status);
    EXPECT_EQ("cor: no file " + mFolder / "nothing.7z" + "\n", missing.errors);

    const std::string text = mFolder / "notes.7z";
    WriteTextFile(text, "not an archive");
    const ProgramRun refused = RunCor("install \"" + text + "\"");
    EXPECT_EQ(1, refused.status);
    EXPECT_EQ(0u, refused.errors.find("cor: install: InstallArchive returned -")) << refused.errors;
    EXPECT_EQ(1u, std::count(refused.errors.begin(), refused.errors.end(), '\n'));
}

TEST(CorDownload, FetchesAFileAndNamesAnHttpError)
{
    ScratchFolder folder("download");
    LoopbackHttpServer server;
    HttpResource map;
    map.path = "/maps/sample.bsp";
    map.size = 100000;
    server.Serve(map);

    const ProgramRun fetched = RunCor(server.Url(map.path) + " \"" + folder / "sample.bsp" + "\"");
    EXPECT_EQ(2, fetched.status) << "the command comes first";
    const ProgramRun run = RunCor("download " + server.Url(map.path) + " \"" + folder / "sample.bsp" + "\"");
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ(map.Body(), ReadFileBytes(folder / "sample.bsp"));

    const ProgramRun notFound = RunCor("download " + server.Url("/missing.bsp") + " \"" + folder / "x.bsp" + "\"");
    EXPECT_EQ(1, notFound.status);
    EXPECT_EQ("cor: download: DownloadFile returned 22 (the server answered with an HTTP error)\n", notFound.errors);
}

} // namespace
