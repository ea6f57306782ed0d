#pragma once

#include <string>
#include <vector>

// The deletions of uninstalling and clean-up. They run in an empty folder of
// the library's own (CommandLine::RunInScratchFolder) and are waited for, so
// that the caller can look whether what they named is gone.

// Deletes the files among paths with "cmd /c del /F /Q "a" "b" ..." lines,
// as many names to a line as cmd takes. Without /S: with it, del would also
// delete every file of that name in every folder below. A path that is no
// existing file is left out: for a folder, del would empty it.
void DeleteFiles(const std::vector<std::string>& paths);

// "cmd /c rmdir /Q /S "<folder>"", or for a tree holding a link an
// in-process removal that removes each link as a link, never what it leads to.
void RemoveFolderTree(const std::string& folder);

// Removes everything below folder but marks (files below it that prove
// whose it is) in-process, as the records are, and by rmdir what that could
// not remove (a path deeper than MAX_PATH); then, once nothing else is left,
// the marks and the folder. A removal cut short (a file in use) leaves the
// marks, so that the next uninstall still knows the folder as its own.
void RemoveFolderMarksLast(const std::string& folder, const std::vector<std::string>& marks);

// True when none of paths exists any more.
bool AreAllGone(const std::vector<std::string>& paths);
