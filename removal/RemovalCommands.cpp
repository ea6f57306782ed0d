#include "RemovalCommands.h"

#include <algorithm>

#include "CommandLine.h"
#include "FolderTree.h"

namespace {

const char kDeleteFiles[] = "del /F /Q";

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

bool AreAllGone(const std::vector<std::string>& paths)
{
    return std::none_of(paths.begin(), paths.end(), IsExistingPath);
}
