#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CommandLine.h"

class Cor7zArchive;
class Cor7zArchiveEntry;

// Copies entries out of an archive's extract folder the way
// Cor7zArchive::ExtractItemToFolder does without keeping the structure (a
// file under its own name, a folder whole under its own name), but with the
// commands of many entries in one start. Each copy is checked as a single
// one would be, before it joins the batch and after its start ended.
class EntryCopies {
public:
    explicit EntryCopies(Cor7zArchive& archive);

    // Queues "mkdir folder" ahead of every copy, in the first start: under
    // Wine a start of its own costs more than the folders. Call it before
    // adding the copies into folder. A folder that mkdir cannot make (a file
    // where it or a folder leading to it goes) takes no copies, since copy
    // would write a file of its name.
    void MakeFolderFirst(const std::string& folder);
    // Queues the copy of entry into folder, which must exist by now or be
    // made first.
    void Add(const Cor7zArchiveEntry* entry, const std::string& folder);
    // Runs the queued copies. Once each start has ended, ended(index,
    // result) comes for each copy it held, in the order they were added:
    // e7Z_OK when the entry arrived; e7Z_REFUSED for an entry or folder
    // that cannot be written on a command line (nothing run for it);
    // e7Z_COPY_FAILED when the target cannot take it or it did not arrive;
    // the extraction's failure for every copy when the archive cannot be
    // extracted.
    void Run(const std::function<void(size_t index, int result)>& ended);

private:
    struct Copy {
        const Cor7zArchiveEntry* entry;
        std::string source;
        std::string target;
        int result; // e7Z_OK until it is known not to run
    };
    Copy Checked(const Cor7zArchiveEntry* entry, const std::string& folder);
    bool IsOrWillBeFolder(const std::string& folder) const;

    Cor7zArchive& mArchive;
    std::vector<std::string> mFoldersToMake;
    std::vector<Copy> mCopies;
};
