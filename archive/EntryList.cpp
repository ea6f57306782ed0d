/*
 * Answers which entries lie directly in a folder and which folders a listing leaves out. The first
 * question is a prefix test on each path, made once per entry by a small matcher that keeps the
 * folder name. The second collects the listed folders, then walks every path from its outermost
 * folder inwards and reports those not yet known.
 */
#include "EntryList.h"

#include <cstring>
#include <unordered_set>

#include "EntryPath.h"

// Passing the name through a temporary entry lower-cases it exactly as entry paths are.
DirectChildrenOf::DirectChildrenOf(const char* folderPath, bool includeSelf)
    : mPrefix(Cor7zArchiveEntry(folderPath, e7Z_ENTRY_FOLDER).GetPath()), mIncludeSelf(includeSelf)
{
}

bool DirectChildrenOf::Holds(const Cor7zArchiveEntry& entry) const
{
    const char* path = entry.GetPath();
    if (std::strncmp(path, mPrefix.c_str(), mPrefix.size()) != 0)
        return false;
    // For folder "maps", "maps\a.bsp" leaves "\a.bsp" and holds, while "maps\x\a.bsp" has a
    // further backslash and does not.
    const char* rest = path + mPrefix.size();
    if (*rest != '\0' && !(IsEntrySeparator(*rest) && !std::strchr(rest + 1, '\\')))
        return false;
    const bool isFolderItself = *rest == '\0' || rest[1] == '\0';
    return !isFolderItself || mIncludeSelf;
}

Cor7zEntryList EntriesUnderPath(const Cor7zEntryList& entries, const char* folderPath, bool includeSelf)
{
    const DirectChildrenOf children(folderPath, includeSelf);
    Cor7zEntryList found;
    for (const Cor7zArchiveEntry* entry : entries)
        if (children.Holds(*entry))
            found.push_back(entry);
    return found;
}

namespace {

// Backslash and slash name the same folder.
std::string FolderKey(const char* path, size_t length)
{
    std::string key(path, length);
    for (char& c : key)
        if (c == '/')
            c = '\\';
    return key;
}

} // namespace

std::vector<std::pair<size_t, std::string>> ImpliedFolders(const Cor7zEntryList& entries)
{
    // Filled from the whole list first, so a folder listed after its files is not implied.
    std::unordered_set<std::string> known;
    for (const Cor7zArchiveEntry* entry : entries)
        if (entry->GetType() == e7Z_ENTRY_FOLDER)
            known.insert(FolderKey(entry->GetPath(), std::strlen(entry->GetPath())));
    std::vector<std::pair<size_t, std::string>> implied;
    for (size_t index = 0; index < entries.size(); ++index) {
        const char* path = entries[index]->GetPath();
        for (const char* separator = std::strpbrk(path, "\\/"); separator;
             separator = std::strpbrk(separator + 1, "\\/")) {
            const size_t length = static_cast<size_t>(separator - path);
            // The insert succeeds only for a new folder, so each is reported once, at its first
            // entry; a leading separator gives length 0 and no folder.
            if (length > 0 && known.insert(FolderKey(path, length)).second)
                implied.emplace_back(index, std::string(path, length));
        }
    }
    return implied;
}
