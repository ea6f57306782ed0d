#include "RemovalCommands.h"

#include <windows.h>

#include <algorithm>

#include "CommandLine.h"
#include "FolderTree.h"
#include "PathText.h"
#include "RemovablePath.h"

namespace {

const char kDeleteFiles[] = "del /F /Q";

bool IsMark(const std::string& path, const std::vector<std::string>& marks)
{
    return std::any_of(marks.begin(), marks.end(), [&](const std::string& mark) { return IsSamePath(mark, path); });
}

bool LeadsToMark(const std::string& folder, const std::vector<std::string>& marks)
{
    return std::any_of(marks.begin(), marks.end(),
                       [&](const std::string& mark) { return IsInsideFolder(mark, folder); });
}

// A file, or a link as a link.
void RemoveLeaf(const std::string& path, const FolderItem& item)
{
    // A link's attributes are those of what it leads to.
    if (!item.isLink)
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (item.isFolder)
        RemoveDirectoryA(path.c_str());
    else
        DeleteFileA(path.c_str());
}

// Everything below folder but the marks and the folders leading to them;
// the folders that stayed are added to stayed.
void RemoveAllBut(const std::string& folder, const std::vector<std::string>& marks, std::vector<std::string>& stayed)
{
    for (const FolderItem& item : ListFolder(folder)) {
        const std::string path = JoinPath(folder.c_str(), item.name.c_str());
        const bool isTree = item.isFolder && !item.isLink;
        if (IsMark(path, marks))
            continue;
        if (isTree && LeadsToMark(path, marks))
            RemoveAllBut(path, marks, stayed);
        else if (isTree && !RemoveOwnTree(path))
            stayed.push_back(path);
        else if (!isTree)
            RemoveLeaf(path, item);
    }
}

bool HoldsOnlyMarks(const std::string& folder, const std::vector<std::string>& marks)
{
    for (const FolderItem& item : ListFolder(folder)) {
        const std::string path = JoinPath(folder.c_str(), item.name.c_str());
        const bool leadsToMark = item.isFolder && !item.isLink && LeadsToMark(path, marks);
        if (!IsMark(path, marks) && !(leadsToMark && HoldsOnlyMarks(path, marks)))
            return false;
    }
    return true;
}

} // namespace

void DeleteFiles(const std::vector<std::string>& paths)
{
    CommandLine line(kDeleteFiles);
    bool hasNames = false;
    for (const std::string& path : paths) {
        if (!IsExistingFile(path))
            continue;
        // A refused name would refuse the whole line: it stays on disk alone.
        if (!IsCommandLineSafe(path))
            continue;
        if (hasNames && line.Length() + path.size() + 3 > kMaxCommandLineLength) {
            line.RunInScratchFolder(1);
            line = CommandLine(kDeleteFiles);
        }
        line.AddQuoted(path);
        hasNames = true;
    }
    if (hasNames)
        line.RunInScratchFolder(1);
}

void RemoveFolderTree(const std::string& folder)
{
    // rmdir /S follows a link inside the tree (under Wine, into whatever it
    // leads to): a tree holding one is removed in-process, each link as a
    // leaf. What cannot be removed so stays, and the folder with it.
    if (HoldsLink(folder))
        RemoveOwnTree(folder);
    else
        CommandLine("rmdir /Q /S").AddQuoted(folder).RunInScratchFolder(1);
}

void RemoveFolderMarksLast(const std::string& folder, const std::vector<std::string>& marks)
{
    std::vector<std::string> stayed;
    RemoveAllBut(folder, marks, stayed);
    for (const std::string& tree : stayed)
        RemoveFolderTree(tree);
    if (!HoldsOnlyMarks(folder, marks))
        return;
    for (const std::string& mark : marks) {
        SetFileAttributesA(mark.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(mark.c_str());
        for (std::string inside = FolderPartOf(mark.c_str()); IsInsideFolder(inside, folder);
             inside = FolderPartOf(inside.c_str()))
            RemoveEmptyFolder(inside);
    }
    RemoveEmptyFolder(folder);
}

bool AreAllGone(const std::vector<std::string>& paths)
{
    return std::none_of(paths.begin(), paths.end(), IsExistingPath);
}
