#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Cor7zArchive.h"

// Queries over a list of entries, apart from the archive that lists them, so
// that the analysis of a listing needs nothing but its entries.

// Tells the direct children of one folder (named as an entry would be, so
// lower-cased like entry paths) apart, entry by entry; the folder's own entry
// counts only with includeSelf.
class DirectChildrenOf {
public:
    DirectChildrenOf(const char* folderPath, bool includeSelf);
    bool Holds(const Cor7zArchiveEntry& entry) const;

private:
    std::string mPrefix;
    bool mIncludeSelf;
};

// Direct children of a folder (lower-cased like entry paths); the folder's own
// entry only with includeSelf.
Cor7zEntryList EntriesUnderPath(const Cor7zEntryList& entries, const char* folderPath, bool includeSelf);

// The folders that the entry paths imply but that are not listed as folder
// entries (zip writers often store files only), as (insertion index, path)
// pairs: each folder goes before the first entry inside it, outer folders
// first. Paths keep the separators of the entry that implied them.
std::vector<std::pair<size_t, std::string>> ImpliedFolders(const Cor7zEntryList& entries);
