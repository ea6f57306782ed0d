#include "TargetIndex.h"

#include <algorithm>
#include <cstdio>

#include "AsciiCase.h"
#include "Crc32.h"
#include "FolderTree.h"
#include "InstallRecords.h"
#include "LineList.h"
#include "MapRecords.h"
#include "OwnedString.h"
#include "PathText.h"
#include "TextFileRewrite.h"

namespace {

const char kIndexHeader[] = "corworks target index 1";
const char kIndexFileName[] = "Targets.txt";

std::string Hex(unsigned long long value)
{
    char text[17] = {};
    std::snprintf(text, sizeof text, "%llx", value);
    return text;
}

// The user folders' names and last-write times, as one line.
std::string UserFoldersStamp(const std::string& root)
{
    std::vector<FolderItem> users = ListFolder(root);
    std::sort(users.begin(), users.end(), [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
    std::string stamp;
    for (const FolderItem& user : users)
        if (user.isFolder && !user.isLink)
            stamp += user.name + ":" + Hex(user.writeTime) + ";";
    return stamp;
}

void AddInstallation(const std::string& user, const std::string& installedName, std::vector<IndexedPath>& paths)
{
    const std::string folder = TakeOwnedString(NewArchiveFolderPath(installedName.c_str(), user.c_str()));
    if (folder.empty())
        return;
    for (std::string& path : RecordPathLines(TakeOwnedString(NewRecordFilePath(folder.c_str()))))
        paths.push_back({user, installedName, std::move(path)});
}

std::vector<IndexedPath> PathsFromRecords(const std::string& root)
{
    std::vector<IndexedPath> paths;
    for (const FolderItem& user : ListFolder(root)) {
        if (!user.isFolder || user.isLink)
            continue;
        for (const FolderItem& installation : ListFolder(JoinPath(root.c_str(), user.name.c_str())))
            if (installation.isFolder && !installation.isLink)
                AddInstallation(user.name, installation.name, paths);
    }
    return paths;
}

void WriteIndex(const std::string& root, const std::vector<IndexedPath>& paths)
{
    const std::string text = TargetIndexText(UserFoldersStamp(root), paths);
    RewriteTextFileOwnBeside(JoinPath(root.c_str(), kIndexFileName).c_str(), text.c_str(), text.size());
}

// The index as it stands, or rebuilt from the record files when it is
// missing or stale (written again then).
std::vector<IndexedPath> CurrentIndex(const std::string& root)
{
    std::vector<IndexedPath> paths;
    std::string text;
    if (ReadTextFile(JoinPath(root.c_str(), kIndexFileName).c_str(), text) &&
        ReadTargetIndexText(text, UserFoldersStamp(root), paths))
        return paths;
    paths = PathsFromRecords(root);
    WriteIndex(root, paths);
    return paths;
}

bool IsOf(const IndexedPath& path, const std::string& user, const std::string& installedName)
{
    return EqualsIgnoringCase(path.user, user) && EqualsIgnoringCase(path.installedName, installedName);
}

std::string IndexLines(const std::vector<IndexedPath>& paths)
{
    std::string lines;
    for (const IndexedPath& path : paths)
        lines += path.user + "\t" + path.installedName + "\t" + path.path + "\n";
    return lines;
}

} // namespace

std::vector<std::string> RecordPathLines(const std::string& recordFile)
{
    std::string text;
    std::vector<std::string> paths;
    if (!ReadTextFile(recordFile.c_str(), text))
        return paths;
    std::vector<std::string> lines = LinesOfText(text);
    for (size_t line = kRecordPathLine; line < lines.size(); line += kRecordLineCount)
        paths.push_back(std::move(lines[line]));
    return paths;
}

std::vector<std::string> PathsOfOtherInstallations(const std::string& user, const std::string& installedName)
{
    std::vector<std::string> others;
    const std::string root = InstallDataRootFolder();
    if (root.empty())
        return others;
    for (IndexedPath& path : CurrentIndex(root))
        if (!IsOf(path, user, installedName))
            others.push_back(std::move(path.path));
    return others;
}

void UpdateTargetIndex(const std::string& user, const std::string& installedName)
{
    const std::string root = InstallDataRootFolder();
    if (root.empty())
        return;
    std::vector<IndexedPath> paths = CurrentIndex(root);
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [&](const IndexedPath& path) { return IsOf(path, user, installedName); }),
                paths.end());
    AddInstallation(user, installedName, paths);
    WriteIndex(root, paths);
}

std::string TargetIndexPath()
{
    const std::string root = InstallDataRootFolder();
    return root.empty() ? root : JoinPath(root.c_str(), kIndexFileName);
}

std::string TargetIndexText(const std::string& stamp, const std::vector<IndexedPath>& paths)
{
    const std::string lines = IndexLines(paths);
    return std::string(kIndexHeader) + "\n" + stamp + "\n" + Hex(Crc32(lines.data(), lines.size())) + "\n" + lines;
}

bool ReadTargetIndexText(const std::string& text, const std::string& stamp, std::vector<IndexedPath>& paths)
{
    std::vector<std::string> lines = LinesOfText(text);
    if (lines.size() < 3 || lines[0] != kIndexHeader || lines[1] != stamp)
        return false;
    std::vector<IndexedPath> read;
    for (size_t i = 3; i < lines.size(); ++i) {
        const size_t first = lines[i].find('\t');
        const size_t second = first == std::string::npos ? first : lines[i].find('\t', first + 1);
        if (second == std::string::npos)
            return false;
        read.push_back({lines[i].substr(0, first), lines[i].substr(first + 1, second - first - 1),
                        lines[i].substr(second + 1)});
    }
    const std::string body = IndexLines(read);
    if (lines[2] != Hex(Crc32(body.data(), body.size())))
        return false;
    paths = std::move(read);
    return true;
}
