#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

// Questions about folders on disk that the copy commands do not answer
// truthfully: copy turns a missing target folder into a file (or overwrites
// a file of that name), Wine's xcopy never ends when it cannot create its
// target, and exits 0 when a file blocks a folder below it.

// True when path names an existing folder.
bool IsExistingFolder(const std::string& path);

// True when path names an existing file, not a folder.
bool IsExistingFile(const std::string& path);
// True when path names anything that exists.
bool IsExistingPath(const std::string& path);
// True when folder exists, or mkdir can make it: no file stands where it or
// a folder leading to it goes.
bool CanBeFolder(const std::string& folder);
// Makes folder and the folders leading to it in-process, for the library's
// own data; true when it is a folder then.
bool MakeOwnFolders(const std::string& folder);

// One item of a folder as the file system lists it.
struct FolderItem {
    std::string name;
    bool isFolder = false;
    bool isLink = false;              // a reparse point: following it may lead back up the tree
    bool isHidden = false;            // hidden or system: what dir and Explorer leave out
    unsigned long long size = 0;      // bytes, for a file
    unsigned long long writeTime = 0; // the last write, in FILETIME ticks
};

// The items directly in folder, without "." and ".."; none when it cannot be read.
std::vector<FolderItem> ListFolder(const std::string& folder);
// Every item below folder, each named by its path below folder, a folder
// before what it holds. A link is listed, never followed.
std::vector<FolderItem> ListTree(const std::string& folder);

// True when anything below folder is a link; a link is never followed.
bool HoldsLink(const std::string& folder);

// True when every folder below source can stand at its place below target:
// no file there already holds its name.
bool CanTakeFoldersOf(const std::string& target, const std::string& source);

// True when path is a file of that size and last-write time (FILETIME ticks).
bool IsFileAsListed(const std::string& path, unsigned long long size, unsigned long long writeTime);
// True when path is a file (no link) whose bytes have that size and CRC-32:
// read whole, for a check that no write time can fool.
bool IsFileWithContent(const std::string& path, unsigned long long size, uint32_t crc);
// True when path is a file of that size: what a move leaves when it succeeded.
bool IsFileOfSize(const std::string& path, unsigned long long size);
// True when copy is a file of the same size as the file original: what a
// copy command leaves when it succeeded.
bool IsSameSizeFile(const std::string& copy, const std::string& original);
// True when every file and folder below source stands at its place below
// target, each file with its size: what a folder copy leaves when it
// succeeded.
bool HoldsCopyOf(const std::string& target, const std::string& source);

// Removes folder when it is empty; true when it is gone.
bool RemoveEmptyFolder(const std::string& folder);

// Removes a file, an empty folder, or a link as a link (never what it
// leads to); a read-only one once its attributes are cleared. True when it
// is gone.
bool RemoveLeaf(const std::string& path, const FolderItem& item);

// Deletes a tree in-process: under Wine rmdir takes seconds for a few
// thousand files. A link inside is removed itself, never followed; a
// read-only file is removed too. fileRemoved hears each file and link
// removed. True when the tree is gone.
bool RemoveOwnTree(const std::string& folder, const std::function<void()>& fileRemoved = {});
