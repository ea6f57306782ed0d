#include "MovePlan.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "AsciiCase.h"
#include "PathText.h"

namespace {

// One item of the extracted tree, with what the plan works out for it.
struct Node {
    std::string path; // below the extract folder, as on disk
    std::string name; // the last component
    bool isFolder = true;
    bool isLink = false;
    unsigned long long size = 0;
    unsigned long long writeTime = 0;
    std::vector<size_t> children;
    std::vector<size_t> placements; // of a file: those it serves
    // Of a folder: true when it holds planned files only (no link), each at
    // the same path below destination; "" as destination when it holds no
    // file at all. fileCount counts the placements below it.
    bool movable = true;
    std::string destination;
    size_t fileCount = 0;
};

// destination without its last component when that is name (ASCII case
// ignored): the folder a file or folder of that name must be moved from.
std::string ParentWhenNamed(const std::string& destination, const std::string& name)
{
    const std::string parent = FolderPartOf(destination.c_str());
    const bool named = !parent.empty() && EqualsIgnoringCase(std::string_view(destination).substr(parent.size() + 1), name);
    return named ? parent : std::string();
}

// destination with the name 7zr gave its file, which the listing lower-cased:
// a file keeps the letter case of its entry wherever it goes.
std::string WithExtractedName(const std::string& destination, const std::string& extractedName)
{
    const std::string parent = FolderPartOf(destination.c_str());
    if (parent.empty() || !EqualsIgnoringCase(std::string_view(destination).substr(parent.size() + 1), extractedName))
        return destination;
    return parent + "\\" + extractedName;
}

class Planner {
public:
    Planner(const std::vector<FolderItem>& tree, const std::vector<FilePlacement>& placements, const PathProbe& probe)
        : mPlacements(placements), mProbe(probe)
    {
        BuildTree(tree);
        for (const std::string& destination : mPlan.destinations)
            mDestinations.push_back(AsciiLowerCased(destination));
        std::sort(mDestinations.begin(), mDestinations.end());
        for (size_t node = mNodes.size(); node-- > 1;)
            if (mNodes[node].isFolder)
                WorkOutFolder(mNodes[node]);
    }

    MovePlan Plan(const std::vector<std::string>& mustExist)
    {
        Visit(0);
        std::stable_sort(mFileMoves.begin(), mFileMoves.end(), [](const PlannedMove& a, const PlannedMove& b) {
            return a.placements.front() < b.placements.front();
        });
        for (PlannedMove& move : mFileMoves)
            mPlan.moves.push_back(std::move(move));
        for (const std::string& folder : mustExist)
            if (!IsMadeByFolderMove(folder))
                NeedFolder(folder);
        DropFoldersMadeAlong();
        return std::move(mPlan);
    }

private:
    void BuildTree(const std::vector<FolderItem>& tree)
    {
        mNodes.emplace_back();
        std::unordered_map<std::string, size_t> byPath = {{"", 0}};
        for (const FolderItem& item : tree) {
            const std::string key = AsciiLowerCased(item.name);
            // An item below a file or below no listed folder is no part of the tree.
            const auto parent = byPath.find(FolderPartOf(key.c_str()));
            if (parent == byPath.end() || !mNodes[parent->second].isFolder)
                continue;
            Node node;
            node.path = item.name;
            node.name = FileNameOf(item.name.c_str());
            node.isFolder = item.isFolder;
            node.isLink = item.isLink;
            node.size = item.size;
            node.writeTime = item.writeTime;
            mNodes[parent->second].children.push_back(mNodes.size());
            byPath[key] = mNodes.size();
            mNodes.push_back(std::move(node));
        }
        mPlan.sources.resize(mPlacements.size());
        for (size_t i = 0; i < mPlacements.size(); ++i) {
            mPlan.destinations.push_back(mPlacements[i].destination);
            const auto found = byPath.find(mPlacements[i].entryPath);
            Node* node = found == byPath.end() ? nullptr : &mNodes[found->second];
            if (node && !node->isFolder) {
                node->placements.push_back(i);
                mPlan.sources[i].name = node->path;
                mPlan.sources[i].size = node->size;
                mPlan.sources[i].writeTime = node->writeTime;
                mPlan.destinations[i] = WithExtractedName(mPlacements[i].destination, node->name);
            } else {
                mPlan.missing.push_back(i);
            }
        }
    }

    void WorkOutFolder(Node& folder)
    {
        folder.movable = !folder.isLink;
        for (const size_t index : folder.children) {
            const Node& child = mNodes[index];
            std::string implied;
            if (child.isFolder) {
                folder.movable = folder.movable && child.movable;
                folder.fileCount += child.fileCount;
                if (!child.destination.empty())
                    implied = ParentWhenNamed(child.destination, child.name);
                else
                    continue;
            } else {
                folder.fileCount += child.placements.size();
                if (child.isLink || child.placements.empty() || !ServesOneDestination(child))
                    folder.movable = false;
                else
                    implied = ParentWhenNamed(mPlan.destinations[child.placements.front()], child.name);
            }
            if (implied.empty())
                folder.movable = false;
            else if (folder.destination.empty())
                folder.destination = implied;
            else if (!EqualsIgnoringCase(folder.destination, implied))
                folder.movable = false;
        }
    }

    bool ServesOneDestination(const Node& file) const
    {
        for (const size_t placement : file.placements)
            if (!EqualsIgnoringCase(mPlan.destinations[placement], mPlan.destinations[file.placements.front()]))
                return false;
        return true;
    }

    // No placement but those of folder lands at or below its destination.
    bool OwnsDestination(const Node& folder) const
    {
        const std::string lowered = AsciiLowerCased(folder.destination);
        if (std::binary_search(mDestinations.begin(), mDestinations.end(), lowered))
            return false;
        const auto first = std::lower_bound(mDestinations.begin(), mDestinations.end(), lowered + "\\");
        const auto end = std::lower_bound(first, mDestinations.end(), lowered + char('\\' + 1));
        return static_cast<size_t>(end - first) == folder.fileCount;
    }

    // The extract folder itself is never moved: its parent is shared with
    // other installs, and a folder moved onto an existing one would land
    // inside it.
    void Visit(size_t index)
    {
        for (const size_t child : mNodes[index].children) {
            if (!mNodes[child].isFolder)
                PlanFileMove(mNodes[child]);
            else if (CanMoveWhole(mNodes[child]))
                PlanFolderMove(child);
            else
                Visit(child);
        }
    }

    bool CanMoveWhole(const Node& folder) const
    {
        return folder.movable && !folder.destination.empty() && OwnsDestination(folder) &&
               mProbe(folder.destination) == PathKind::kMissing;
    }

    void PlanFolderMove(size_t index)
    {
        const Node& folder = mNodes[index];
        PlannedMove move;
        move.source = folder.path;
        move.destination = folder.destination;
        move.isFolder = true;
        CollectPlacements(index, move.placements);
        NeedFolder(FolderPartOf(folder.destination.c_str()));
        mFolderMoves.push_back(AsciiLowerCased(folder.destination));
        mPlan.moves.push_back(std::move(move));
    }

    void PlanFileMove(const Node& file)
    {
        if (file.placements.empty() || file.isLink)
            return;
        // Each placement of one entry path names the same place; the last is the one judged.
        const size_t last = file.placements.back();
        const std::string& destination = mPlan.destinations[last];
        if (mPlacements[last].onlyInsideAFolder || mProbe(destination) == PathKind::kFolder)
            return;
        NeedFolder(FolderPartOf(destination.c_str()));
        PlannedMove move;
        move.source = file.path;
        move.destination = destination;
        move.size = file.size;
        move.placements = file.placements;
        mFileMoves.push_back(std::move(move));
    }

    void CollectPlacements(size_t index, std::vector<size_t>& out) const
    {
        const Node& node = mNodes[index];
        out.insert(out.end(), node.placements.begin(), node.placements.end());
        for (const size_t child : node.children)
            CollectPlacements(child, out);
    }

    bool IsMadeByFolderMove(const std::string& folder) const
    {
        return std::find(mFolderMoves.begin(), mFolderMoves.end(), AsciiLowerCased(folder)) != mFolderMoves.end();
    }

    void NeedFolder(const std::string& folder)
    {
        if (folder.empty() || !mNeeded.insert(AsciiLowerCased(folder)).second)
            return;
        if (mProbe(folder) != PathKind::kFolder)
            mPlan.foldersToMake.push_back(folder);
    }

    // mkdir makes the folders leading to the one it makes.
    void DropFoldersMadeAlong()
    {
        std::vector<std::string> lowered;
        for (const std::string& folder : mPlan.foldersToMake)
            lowered.push_back(AsciiLowerCased(folder));
        std::vector<std::string> sorted = lowered;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> kept;
        for (size_t i = 0; i < lowered.size(); ++i) {
            const std::string below = lowered[i] + "\\";
            const auto next = std::lower_bound(sorted.begin(), sorted.end(), below);
            if (next == sorted.end() || next->compare(0, below.size(), below) != 0)
                kept.push_back(mPlan.foldersToMake[i]);
        }
        mPlan.foldersToMake = std::move(kept);
    }

    const std::vector<FilePlacement>& mPlacements;
    const PathProbe& mProbe;
    std::vector<Node> mNodes;
    std::vector<std::string> mDestinations; // lower-cased, sorted
    std::vector<std::string> mFolderMoves;  // lower-cased destinations
    std::unordered_set<std::string> mNeeded;
    std::vector<PlannedMove> mFileMoves;
    MovePlan mPlan;
};

} // namespace

MovePlan PlanMoves(const std::vector<FolderItem>& extractedTree, const std::vector<FilePlacement>& placements,
                   const std::vector<std::string>& mustExist, const PathProbe& probe)
{
    return Planner(extractedTree, placements, probe).Plan(mustExist);
}
