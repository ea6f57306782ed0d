/*
 * Deletes files and folder trees for an uninstall, counting what goes and logging it. Single files
 * are grouped by folder first, so that many deletions in one folder share a log line. A folder
 * goes whole, or in two passes when it holds marks: everything else first, then, if a fresh look
 * at the disk finds only marks, the marks and the emptied folders. The folder functions return
 * nothing, so success is judged by what is left on disk.
 */
#include "RemovalCommands.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <utility>

#include "FolderTree.h"
#include "InstallLog.h"
#include "PathText.h"
#include "RemovablePath.h"

namespace {

bool IsMark(const std::string& path, const std::vector<std::string>& marks)
{
    return std::any_of(marks.begin(), marks.end(), [&](const std::string& mark) { return IsSamePath(mark, path); });
}

bool LeadsToMark(const std::string& folder, const std::vector<std::string>& marks)
{
    return std::any_of(marks.begin(), marks.end(),
                       [&](const std::string& mark) { return IsInsideFolder(mark, folder); });
}

// Counts what one group of removals deleted, for its line in the log.
class RemovalTally {
public:
    explicit RemovalTally(const std::function<void()>& fileRemoved) : mFileRemoved(fileRemoved) {}

    std::function<void()> Counter()
    {
        // Captures this, so the counter may be called only while its tally exists.
        return [this] {
            ++mRemoved;
            if (mFileRemoved)
                mFileRemoved();
        };
    }
    size_t Removed() const { return mRemoved; }

private:
    // Held by reference: the caller's function must outlive the tally, as a parameter of the
    // function that declares the tally does.
    const std::function<void()>& mFileRemoved;
    size_t mRemoved = 0;
};

std::string FilesText(size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

void LogFolderRemoval(const std::string& folder, size_t removed)
{
    LogInstallNote(IsExistingPath(folder) ? "Not removed whole (" + FilesText(removed) + " removed): \"" + folder + "\""
                                          : "Removed folder \"" + folder + "\" with " + FilesText(removed));
}

// Everything below folder but the marks and the folders leading to them.
void RemoveAllBut(const std::string& folder, const std::vector<std::string>& marks, const std::function<void()>& removed)
{
    for (const FolderItem& item : ListFolder(folder)) {
        const std::string path = JoinPath(folder.c_str(), item.name.c_str());
        const bool isTree = item.isFolder && !item.isLink;
        if (IsMark(path, marks))
            continue;
        if (isTree && LeadsToMark(path, marks))
            RemoveAllBut(path, marks, removed);
        else if (isTree)
            RemoveOwnTree(path, removed);
        else if (RemoveLeaf(path, item))
            removed();
    }
}

bool HoldsOnlyMarks(const std::string& folder, const std::vector<std::string>& marks)
{
    for (const FolderItem& item : ListFolder(folder)) {
        const std::string path = JoinPath(folder.c_str(), item.name.c_str());
        const bool leadsToMark = item.isFolder && !item.isLink && LeadsToMark(path, marks);
        // A folder with no mark below it counts as a leftover even when empty, so one that could
        // not be removed keeps the marks in place.
        if (!IsMark(path, marks) && !(leadsToMark && HoldsOnlyMarks(path, marks)))
            return false;
    }
    return true;
}

// Deletes the files of paths that lie in folder.
void DeleteFilesIn(const std::string& folder, const std::vector<const std::string*>& paths,
                   const std::function<void()>& fileRemoved)
{
    size_t removed = 0;
    // Read only when exactly one file went, so it is never null there.
    const std::string* lastRemoved = nullptr;
    for (const std::string* path : paths) {
        if (!IsExistingFile(*path))
            continue;
        if (!RemoveLeaf(*path, FolderItem())) {
            LogInstallNote("Not removed: \"" + *path + "\": error " + std::to_string(GetLastError()));
            continue;
        }
        ++removed;
        lastRemoved = path;
        if (fileRemoved)
            fileRemoved();
    }
    // A file alone is named: a group is counted.
    if (removed == 1)
        LogInstallNote("Removed \"" + *lastRemoved + "\"");
    else if (removed > 1)
        LogInstallNote("Removed " + FilesText(removed) + " in \"" + folder + "\"");
}

} // namespace

void DeleteFiles(const std::vector<std::string>& paths, const std::function<void()>& fileRemoved)
{
    // The folders in the order the paths first name them, each with its files.
    std::vector<std::pair<std::string, std::vector<const std::string*>>> groups;
    std::map<std::string, size_t> groupOf;
    for (const std::string& path : paths) {
        const std::string folder = FolderPartOf(path.c_str());
        // The index is stored only for a folder not seen yet: folders A, B, A give 0, 1, 0.
        // ComparablePath makes the key, so C:\Maps and c:/maps share a group, logged in the
        // spelling that came first.
        const auto found = groupOf.emplace(ComparablePath(folder), groups.size());
        if (found.second)
            groups.push_back({folder, {}});
        // Points into paths, which must stay unchanged until the deletions are done.
        groups[found.first->second].second.push_back(&path);
    }
    for (const auto& group : groups)
        DeleteFilesIn(group.first, group.second, fileRemoved);
}

void RemoveFolderTree(const std::string& folder, const std::function<void()>& fileRemoved)
{
    RemovalTally tally(fileRemoved);
    RemoveOwnTree(folder, tally.Counter());
    LogFolderRemoval(folder, tally.Removed());
}

void RemoveFolderMarksLast(const std::string& folder, const std::vector<std::string>& marks,
                           const std::function<void()>& fileRemoved)
{
    RemovalTally tally(fileRemoved);
    const std::function<void()> counter = tally.Counter();
    RemoveAllBut(folder, marks, counter);
    // Asks the disk, because RemoveAllBut does not report what it failed to delete.
    if (HoldsOnlyMarks(folder, marks)) {
        for (const std::string& mark : marks) {
            if (IsExistingFile(mark) && RemoveLeaf(mark, FolderItem()))
                counter();
            // Climbs from the mark's folder up to, but not including, folder. With folder C:\g\m,
            // the mark C:\g\m\a\b\x leads to C:\g\m\a\b, then C:\g\m\a, and stops at C:\g\m
            // because IsInsideFolder is false for equal paths.
            for (std::string inside = FolderPartOf(mark.c_str()); IsInsideFolder(inside, folder);
                 inside = FolderPartOf(inside.c_str()))
                RemoveEmptyFolder(inside);
        }
        RemoveEmptyFolder(folder);
    }
    LogFolderRemoval(folder, tally.Removed());
}

size_t CountFilesBelow(const std::string& folder)
{
    const std::vector<FolderItem> tree = ListTree(folder);
    // A link to a folder counts as one item, as RemoveAllBut deletes it with one call.
    return static_cast<size_t>(
        std::count_if(tree.begin(), tree.end(), [](const FolderItem& item) { return !item.isFolder || item.isLink; }));
}

bool AreAllGone(const std::vector<std::string>& paths)
{
    // An empty list counts as gone.
    return std::none_of(paths.begin(), paths.end(), IsExistingPath);
}
