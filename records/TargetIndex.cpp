/*
 * Keeps a cached list of the paths in all installations' records, so that one installation can be
 * compared with the others. PathsOfOtherInstallations and UpdateTargetIndex both take IndexLock
 * and then call CurrentIndex, which uses the file as it is, rebuilds it from the record files, or
 * reconciles single users. Which of these happens depends on whether the file reads back whole and
 * on the stamp of the user folders. TargetIndexText and ReadTargetIndexText must agree on one
 * form, as the CRC is taken over the lines that IndexLines makes.
 */
#include "TargetIndex.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>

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
    // Sixteen hex digits hold any 64-bit value, and the last char is the terminator.
    char text[17] = {};
    std::snprintf(text, sizeof text, "%llx", value);
    return text;
}

// The user folders' names and last-write times, as one line.
std::string UserFoldersStamp(const std::string& root)
{
    std::vector<FolderItem> users = ListFolder(root);
    // Sorted so that the same folders give the same stamp in whatever order they are listed;
    // CurrentIndex compares stamps as plain strings.
    std::sort(users.begin(), users.end(), [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
    std::string stamp;
    // Each part ends with ';', which ChangedUsers needs to split the stamp again.
    for (const FolderItem& user : users)
        if (user.isFolder && !user.isLink)
            stamp += user.name + ":" + Hex(user.writeTime) + ";";
    return stamp;
}

// Only appends: the caller must first have removed the installation's old lines, or know that it
// has none, or they would stand twice. A record file that cannot be read adds nothing.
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

// The stamp is the one taken before the record files were read: a folder
// that came or went meanwhile leaves the index stale, to be brought in line
// by the next reader.
void WriteIndex(const std::string& root, const std::string& stamp, const std::vector<IndexedPath>& paths)
{
    const std::string text = TargetIndexText(stamp, paths);
    RewriteTextFileOwnBeside(JoinPath(root.c_str(), kIndexFileName).c_str(), text.c_str(), text.size());
}

bool IsOf(const IndexedPath& path, const std::string& user, const std::string& installedName)
{
    return EqualsIgnoringCase(path.user, user) && EqualsIgnoringCase(path.installedName, installedName);
}

// The user folders whose stamp differs between two stamps (either side).
std::set<std::string> ChangedUsers(const std::string& written, const std::string& now)
{
    // A user whose write time changed has a different part on each side: "anna:10;" against
    // "anna:2f;" gives "anna" once, as changed is a set. A user folder that came or went has a
    // part on one side only.
    std::set<std::string> writtenParts, nowParts, changed;
    for (const auto& split : {std::make_pair(&written, &writtenParts), std::make_pair(&now, &nowParts)})
        for (size_t start = 0, end; (end = split.first->find(';', start)) != std::string::npos; start = end + 1)
            split.second->insert(split.first->substr(start, end - start));
    // The name ends at the last ':' of a part. It is returned in lower case, which ReconcileUser
    // expects of its user argument.
    for (const std::set<std::string>* parts : {&writtenParts, &nowParts})
        for (const std::string& part : *parts)
            if (!writtenParts.count(part) || !nowParts.count(part))
                changed.insert(AsciiLowerCased(part.substr(0, part.rfind(':'))));
    return changed;
}

// Brings the index's lines of one user folder in line with the
// installation folders it holds: those gone are dropped, those new are read.
void ReconcileUser(const std::string& root, const std::string& user, std::vector<IndexedPath>& paths)
{
    std::set<std::string> present;
    // user is in lower case, so the spelling on disk is looked up for the path and for new lines.
    std::string userName = user;
    for (const FolderItem& item : ListFolder(root))
        if (item.isFolder && !item.isLink && AsciiLowerCased(item.name) == user)
            userName = item.name;
    const std::vector<FolderItem> installations = ListFolder(JoinPath(root.c_str(), userName.c_str()));
    for (const FolderItem& installation : installations)
        if (installation.isFolder && !installation.isLink)
            present.insert(AsciiLowerCased(installation.name));
    // Filled by the remove_if predicate while it sorts out the lines, so one pass finds both the
    // lines to drop and the installations already known.
    std::set<std::string> indexed;
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [&](const IndexedPath& path) {
                                   if (AsciiLowerCased(path.user) != user)
                                       return false;
                                   indexed.insert(AsciiLowerCased(path.installedName));
                                   // A folder still present keeps its lines unread. If no
                                   // installation folder is listed, all lines of this user go.
                                   return !present.count(AsciiLowerCased(path.installedName));
                               }),
                paths.end());
    // An installation without path lines is never in indexed, so its record file is read again at
    // each reconciling of this user.
    for (const FolderItem& installation : installations)
        if (installation.isFolder && !installation.isLink && !indexed.count(AsciiLowerCased(installation.name)))
            AddInstallation(userName, installation.name, paths);
}

// The index as it stands, and the stamp of the user folders taken before
// it was read. Missing or edited, it is rebuilt from every record file; a
// user folder whose last-write time changed (an installation folder came or
// went, whoever made it) has its lines brought in line with it. Written
// again when it changed.
std::vector<IndexedPath> CurrentIndex(const std::string& root, std::string& now)
{
    std::vector<IndexedPath> paths;
    std::string text;
    std::string written;
    now = UserFoldersStamp(root);
    if (!ReadTextFile(JoinPath(root.c_str(), kIndexFileName).c_str(), text) ||
        !ReadTargetIndexText(text, written, paths)) {
        paths = PathsFromRecords(root);
        WriteIndex(root, now, paths);
        return paths;
    }
    // Rewriting a record file inside an installation folder does not change the user folder's
    // write time, so the stamps stay equal; such a change gets into the index through
    // UpdateTargetIndex.
    if (written == now)
        return paths;
    for (const std::string& user : ChangedUsers(written, now))
        ReconcileUser(root, user, paths);
    // The index lies beside the user folders, not in one, so writing it leaves the stamp valid.
    WriteIndex(root, now, paths);
    return paths;
}

// Held while the index is read and written: two processes that update it at
// once would otherwise each write it without the other's lines.
class IndexLock {
public:
    // Created without being owned, so that the wait below is the one acquisition that the
    // destructor's single ReleaseMutex undoes. A "Local\" name is shared by the processes of one
    // logon session.
    IndexLock() : mMutex(CreateMutexA(nullptr, FALSE, "Local\\corworks-target-index"))
    {
        // An abandoned lock (its holder was killed) is held all the same.
        if (mMutex && WaitForSingleObject(mMutex, kLongestWait) == WAIT_TIMEOUT) {
            // After a timeout the work goes on without the lock. The null handle keeps the
            // destructor from releasing a mutex this thread does not own.
            CloseHandle(mMutex);
            mMutex = nullptr;
        }
    }
    ~IndexLock()
    {
        if (!mMutex)
            return;
        ReleaseMutex(mMutex);
        CloseHandle(mMutex);
    }
    // A copy would release and close the same handle a second time.
    IndexLock(const IndexLock&) = delete;
    IndexLock& operator=(const IndexLock&) = delete;

private:
    // In milliseconds.
    static constexpr DWORD kLongestWait = 10000;
    HANDLE mMutex;
};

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
    // Held until the function returns, since CurrentIndex may also write the index here.
    const IndexLock lock;
    std::string stamp;
    for (IndexedPath& path : CurrentIndex(root, stamp))
        if (!IsOf(path, user, installedName))
            others.push_back(std::move(path.path));
    return others;
}

void UpdateTargetIndex(const std::string& user, const std::string& installedName)
{
    const std::string root = InstallDataRootFolder();
    if (root.empty())
        return;
    const IndexLock lock;
    std::string stamp;
    std::vector<IndexedPath> paths = CurrentIndex(root, stamp);
    // Old lines go before the new ones are read, so an installation whose record file is gone ends
    // up with none.
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [&](const IndexedPath& path) { return IsOf(path, user, installedName); }),
                paths.end());
    AddInstallation(user, installedName, paths);
    WriteIndex(root, stamp, paths);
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

bool ReadTargetIndexText(const std::string& text, std::string& stamp, std::vector<IndexedPath>& paths)
{
    std::vector<std::string> lines = LinesOfText(text);
    if (lines.size() < 3 || lines[0] != kIndexHeader)
        return false;
    std::vector<IndexedPath> read;
    for (size_t i = 3; i < lines.size(); ++i) {
        // Only the first two tabs split a line; whatever follows the second belongs to the path.
        const size_t first = lines[i].find('\t');
        const size_t second = first == std::string::npos ? first : lines[i].find('\t', first + 1);
        if (second == std::string::npos)
            return false;
        read.push_back({lines[i].substr(0, first), lines[i].substr(first + 1, second - first - 1),
                        lines[i].substr(second + 1)});
    }
    // The CRC is checked against text rebuilt from the parsed fields by the function that also
    // wrote them. The stamp is not part of it.
    const std::string body = IndexLines(read);
    if (lines[2] != Hex(Crc32(body.data(), body.size())))
        return false;
    // Set only after every check has passed, so a failed read leaves the caller's stamp and paths
    // as they were.
    stamp = lines[1];
    paths = std::move(read);
    return true;
}
