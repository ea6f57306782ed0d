#pragma once

#include <functional>
#include <string>
#include <vector>

// The deletions of uninstalling and clean-up, made in-process with the
// file system's own calls: a link is removed as a link, never followed, and
// a read-only file is removed too. fileRemoved hears each file and link
// deleted. Each folder removed and each group of files deleted in one
// folder writes one line to the install log.

// Deletes the files among paths; a path that is no existing file is left
// out.
void DeleteFiles(const std::vector<std::string>& paths, const std::function<void()>& fileRemoved = {});

// Removes folder and everything below it; what cannot be removed (a file
// in use) stays, and the folders leading to it.
void RemoveFolderTree(const std::string& folder, const std::function<void()>& fileRemoved = {});

// Removes everything below folder but marks (files below it that prove
// whose it is); then, once nothing else is left, the marks and the folder.
// A removal cut short (a file in use) leaves the marks, so that the next
// uninstall still knows the folder as its own.
void RemoveFolderMarksLast(const std::string& folder, const std::vector<std::string>& marks,
                           const std::function<void()>& fileRemoved = {});

// The files and links below folder: what removing it deletes.
size_t CountFilesBelow(const std::string& folder);

// True when none of paths exists any more.
bool AreAllGone(const std::vector<std::string>& paths);
