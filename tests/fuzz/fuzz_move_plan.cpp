// The move planner on hostile trees. Input: one path per line; each line
// becomes a file of the extracted tree (its folders too), and every other
// file a placement whose destination the line's first byte picks: its own
// path below the target, flat into a content folder, or below another
// folder. Properties: a placement travels in one move at most, never when
// its file is missing; a folder moved whole lands every file it carries at
// the file's path below the move's destination, and no destination of a
// folder move lies in another; a placed file keeps the name it was
// extracted with, at its planned place.
#include <set>
#include <string>
#include <vector>

#include "AsciiCase.h"
#include "FuzzInput.h"
#include "MovePlan.h"

namespace {

const std::string kTarget = "T:\\target";

std::string Lower(const std::string& text)
{
    return AsciiLowerCased(text);
}

std::string LastName(const std::string& path)
{
    return path.substr(path.rfind('\\') + 1);
}

bool IsWithin(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path[folder.size()] == '\\' && Lower(path.substr(0, folder.size())) == Lower(folder);
}

std::vector<std::string> CleanLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string rest = text;
    while (!rest.empty() && lines.size() < 64) {
        std::string line = TakeFirstLine(rest, rest);
        std::string clean;
        for (const char c : line)
            if (c != '\r' && c != '\0' && !(c == '\\' && (clean.empty() || clean.back() == '\\')))
                clean += c;
        while (!clean.empty() && clean.back() == '\\')
            clean.pop_back();
        if (!clean.empty())
            lines.push_back(clean);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> lines = CleanLines(InputText(data, size));
    std::vector<FolderItem> tree;
    std::set<std::string> known;
    std::vector<FilePlacement> placements;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& path = lines[i];
        for (size_t separator = path.find('\\'); separator != std::string::npos; separator = path.find('\\', separator + 1))
            if (known.insert(Lower(path.substr(0, separator))).second) {
                FolderItem folder;
                folder.name = path.substr(0, separator);
                folder.isFolder = true;
                tree.push_back(folder);
            }
        if (!known.insert(Lower(path)).second)
            continue;
        FolderItem file;
        file.name = path;
        file.size = i;
        file.isLink = path[0] == '@';
        tree.push_back(file);
        if (i % 2 == 1)
            continue;
        const std::string name = path.substr(path.rfind('\\') == std::string::npos ? 0 : path.rfind('\\') + 1);
        std::string destination = kTarget + "\\" + path;
        if (path[0] % 3 == 1)
            destination = kTarget + "\\materials\\" + name;
        else if (path[0] % 3 == 2)
            destination = kTarget + "\\b\\" + path;
        placements.push_back({Lower(path), destination, path[0] == '%'});
    }
    placements.push_back({"missing\\file", kTarget + "\\missing\\file", false});

    const PathProbe probe = [](const std::string& path) {
        return Lower(path) == Lower("T:") ? PathKind::kFolder : PathKind::kMissing;
    };
    const MovePlan plan = PlanMoves(tree, placements, {kTarget}, probe);

    std::vector<int> carried(placements.size(), 0);
    for (const size_t index : plan.missing)
        carried[index] = 100;
    FUZZ_CHECK(plan.destinations.size() == placements.size());
    for (size_t i = 0; i < placements.size(); ++i) {
        const std::string& placed = plan.destinations[i];
        const std::string& extracted = plan.sources[i].name;
        FUZZ_CHECK(Lower(placed) == Lower(placements[i].destination));
        FUZZ_CHECK(carried[i] == 100 || LastName(placed) == LastName(extracted));
    }
    std::vector<std::string> folderDestinations;
    for (const PlannedMove& move : plan.moves) {
        for (const size_t index : move.placements) {
            FUZZ_CHECK(index < placements.size());
            FUZZ_CHECK(++carried[index] == 1);
            const std::string& entry = placements[index].entryPath;
            if (move.isFolder) {
                FUZZ_CHECK(IsWithin(entry, Lower(move.source)));
                FUZZ_CHECK(Lower(placements[index].destination) ==
                           Lower(move.destination + entry.substr(move.source.size())));
            } else {
                FUZZ_CHECK(Lower(move.source) == entry);
                FUZZ_CHECK(LastName(move.destination) == LastName(move.source));
                FUZZ_CHECK(!placements[index].onlyInsideAFolder);
            }
        }
        if (move.isFolder)
            folderDestinations.push_back(move.destination);
    }
    for (const std::string& a : folderDestinations)
        for (const std::string& b : folderDestinations)
            FUZZ_CHECK(&a == &b || (Lower(a) != Lower(b) && !IsWithin(a, b)));
    return 0;
}
