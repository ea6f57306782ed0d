// Which moves place an extracted archive: whole folders where nothing else
// lands in their destination, single files elsewhere.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MovePlan.h"
#include "TestText.h"

namespace {

const std::string kTarget = "C:\\game\\pack.zip";

FolderItem Folder(const std::string& path, bool isLink = false)
{
    FolderItem item;
    item.name = path;
    item.isFolder = true;
    item.isLink = isLink;
    return item;
}

FolderItem File(const std::string& path, bool isLink = false)
{
    FolderItem item;
    item.name = path;
    item.isLink = isLink;
    item.size = path.size();
    return item;
}

// A move as "folder source -> destination" or "file source -> destination".
std::vector<std::string> Described(const MovePlan& plan)
{
    std::vector<std::string> described;
    for (const PlannedMove& move : plan.moves)
        described.push_back(std::string(move.isFolder ? "folder " : "file ") + move.source + " -> " +
                            move.destination);
    return described;
}

struct PlanCase {
    const char* name;
    std::vector<FolderItem> tree;                           // the extracted tree, parents first
    std::vector<std::pair<std::string, std::string>> placed; // entry path, path below the target
    std::vector<std::string> existing;                      // folders below the target that exist
    std::vector<std::string> moves;                         // below the target after "->"
    std::vector<std::string> foldersToMake;                 // below the target; "." the target
    std::vector<size_t> missing;
};

class MovePlanning : public testing::TestWithParam<PlanCase> {};

TEST_P(MovePlanning, MovesWholeFoldersWhereNothingElseLandsInTheirDestination)
{
    const PlanCase& c = GetParam();
    std::vector<FilePlacement> placements;
    for (const auto& file : c.placed)
        placements.push_back({file.first, kTarget + "\\" + file.second});
    std::set<std::string> existing = {"C:\\game"};
    for (const std::string& folder : c.existing)
        existing.insert(folder == "." ? kTarget : kTarget + "\\" + folder);
    const PathProbe probe = [&](const std::string& path) {
        return existing.count(path) ? PathKind::kFolder : PathKind::kMissing;
    };

    const MovePlan plan = PlanMoves(c.tree, placements, {kTarget}, probe);

    std::vector<std::string> moves;
    for (std::string move : Described(plan)) {
        const size_t at = move.find(kTarget);
        moves.push_back(move.replace(at, kTarget.size() + (move.size() > at + kTarget.size() ? 1 : 0), ""));
    }
    EXPECT_EQ(c.moves, moves);
    std::vector<std::string> folders;
    for (const std::string& folder : plan.foldersToMake)
        folders.push_back(folder == kTarget ? "." : folder.substr(kTarget.size() + 1));
    EXPECT_EQ(c.foldersToMake, folders);
    EXPECT_EQ(c.missing, plan.missing);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MovePlanning,
    testing::Values(
        PlanCase{"content folders move whole",
                 {Folder("maps"), File("maps\\a.bsp"), Folder("maps\\graphs"), File("maps\\graphs\\a.ain"),
                  Folder("Materials"), Folder("Materials\\x"), File("Materials\\x\\w.vmt"), File("readme.txt")},
                 {{"maps\\a.bsp", "Maps\\a.bsp"}, {"maps\\graphs\\a.ain", "Maps\\Graphs\\a.ain"},
                  {"materials\\x\\w.vmt", "materials\\x\\w.vmt"}, {"readme.txt", "readme.txt"}},
                 {},
                 {"folder maps -> Maps", "folder Materials -> materials", "file readme.txt -> readme.txt"},
                 {"."},
                 {}},
        PlanCase{"a file moved alone keeps its extracted name",
                 {File("README.md")},
                 {{"readme.md", "readme.md"}},
                 {"."},
                 {"file README.md -> README.md"},
                 {},
                 {}},
        PlanCase{"a folder of flat files is renamed to its destination",
                 {Folder("set01"), File("set01\\a.wav"), File("set01\\b.wav")},
                 {{"set01\\a.wav", "sound\\a.wav"}, {"set01\\b.wav", "sound\\b.wav"}},
                 {},
                 {"folder set01 -> sound"},
                 {"."},
                 {}},
        PlanCase{"two folders for one destination: files one by one",
                 {Folder("set01"), File("set01\\a.wav"), Folder("set02"), File("set02\\b.wav")},
                 {{"set01\\a.wav", "sound\\a.wav"}, {"set02\\b.wav", "sound\\b.wav"}},
                 {},
                 {"file set01\\a.wav -> sound\\a.wav", "file set02\\b.wav -> sound\\b.wav"},
                 {"sound"},
                 {}},
        PlanCase{"an existing destination takes files one by one, new folders inside it whole",
                 {Folder("maps"), File("maps\\a.bsp"), Folder("maps\\graphs"), File("maps\\graphs\\a.ain")},
                 {{"maps\\a.bsp", "maps\\a.bsp"}, {"maps\\graphs\\a.ain", "maps\\graphs\\a.ain"}},
                 {".", "maps"},
                 {"folder maps\\graphs -> maps\\graphs", "file maps\\a.bsp -> maps\\a.bsp"},
                 {},
                 {}},
        PlanCase{"a file not planned keeps its folder where it is",
                 {Folder("sound"), File("sound\\a.wav"), File("sound\\refused.wav")},
                 {{"sound\\a.wav", "sound\\a.wav"}},
                 {},
                 {"file sound\\a.wav -> sound\\a.wav"},
                 {"sound"},
                 {}},
        PlanCase{"a link is never moved, nor the folder holding it",
                 {Folder("sound"), File("sound\\a.wav"), File("sound\\link.wav", true), Folder("models", true)},
                 {{"sound\\a.wav", "sound\\a.wav"}, {"sound\\link.wav", "sound\\link.wav"}},
                 {},
                 {"file sound\\a.wav -> sound\\a.wav"},
                 {"sound"},
                 {}},
        PlanCase{"a file whose place differs from its path below the folder",
                 {Folder("pack"), Folder("pack\\maps"), File("pack\\maps\\a.bsp"), Folder("pack\\maps\\sub"),
                  File("pack\\maps\\sub\\b.bsp")},
                 {{"pack\\maps\\a.bsp", "maps\\a.bsp"}, {"pack\\maps\\sub\\b.bsp", "maps\\b.bsp"}},
                 {},
                 {"file pack\\maps\\a.bsp -> maps\\a.bsp", "file pack\\maps\\sub\\b.bsp -> maps\\b.bsp"},
                 {"maps"},
                 {}},
        PlanCase{"a planned file the extraction did not bring",
                 {File("a.bsp")},
                 {{"a.bsp", "maps\\a.bsp"}, {"gone.bsp", "maps\\gone.bsp"}},
                 {},
                 {"file a.bsp -> maps\\a.bsp"},
                 {"maps"},
                 {1}},
        PlanCase{"an item listed below a file belongs to no folder",
                 {Folder("sound"), File("sound\\a.wav"), File("sound\\a.wav\\b.wav")},
                 {{"sound\\a.wav", "sound\\a.wav"}, {"sound\\a.wav\\b.wav", "materials\\b.wav"}},
                 {},
                 {"folder sound -> sound"},
                 {"."},
                 {1}}),
    [](const testing::TestParamInfo<PlanCase>& param) { return ParamName(param.index, param.param.name); });

} // namespace
