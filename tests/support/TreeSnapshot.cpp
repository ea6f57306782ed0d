/*
 * Records a folder tree as a map from path to a text of size and write time, then compares two
 * such maps. A test takes one snapshot before and one after an operation, passes both to
 * TreeChanges, and can filter the result with ChangesOutside. Since folders carry no time, a
 * folder counts as changed only when a file takes its place.
 */
#include "TreeSnapshot.h"

#include <windows.h>

#include "FolderTree.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

void AddTree(const std::string& folder, bool recursive, TreeSnapshot& snapshot)
{
    for (const FolderItem& item : ListFolder(folder)) {
        const std::string path = folder + "\\" + item.name;
        if (item.isFolder) {
            snapshot[path] = "folder";
            if (recursive)
                AddTree(path, recursive, snapshot);
        } else {
            snapshot[path] = std::to_string(item.size) + " bytes, written " + std::to_string(item.writeTime);
        }
    }
}

bool LiesIn(const std::string& path, const std::string& folder)
{
    const std::string lowerPath = Lower(path);
    const std::string lowerFolder = Lower(folder);
    // The backslash test keeps C:\output from counting as inside C:\out. Equal paths are settled
    // first, so a matching prefix here is shorter than the path.
    return lowerPath == lowerFolder ||
           (lowerPath.compare(0, lowerFolder.size(), lowerFolder) == 0 && lowerPath[lowerFolder.size()] == '\\');
}

} // namespace

TreeSnapshot TakeTreeSnapshot(const std::string& root, bool topLevelOnly)
{
    TreeSnapshot snapshot;
    AddTree(root, !topLevelOnly, snapshot);
    return snapshot;
}

TreeSnapshot TakeDriveSnapshot()
{
    TreeSnapshot snapshot = TakeTreeSnapshot(TestRunFolder());
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    for (const std::string& folder : {std::string(current), std::string(current, 2) + "\\"})
        for (const auto& item : TakeTreeSnapshot(folder, true))
            snapshot.insert(item);
    return snapshot;
}

std::vector<std::string> TreeChanges(const TreeSnapshot& before, const TreeSnapshot& after)
{
    std::vector<std::string> changes;
    for (const auto& item : after) {
        const auto old = before.find(item.first);
        if (old == before.end())
            changes.push_back("+ " + item.first);
        else if (old->second != item.second)
            changes.push_back("* " + item.first);
    }
    for (const auto& item : before)
        if (!after.count(item.first))
            changes.push_back("- " + item.first);
    return changes;
}

std::vector<std::string> ChangesOutside(const std::vector<std::string>& changes,
                                        const std::vector<std::string>& allowedFolders)
{
    std::vector<std::string> outside;
    for (const std::string& change : changes) {
        bool allowed = false;
        // substr(2) drops the mark and its blank, leaving the path.
        for (const std::string& folder : allowedFolders)
            allowed = allowed || LiesIn(change.substr(2), folder);
        if (!allowed)
            outside.push_back(change);
    }
    return outside;
}
