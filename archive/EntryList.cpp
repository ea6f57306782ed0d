#include "EntryList.h"

#include <cstring>

#include "EntryPath.h"

Cor7zEntryList EntriesUnderPath(const Cor7zEntryList& entries, const char* folderPath, bool includeSelf)
{
    const Cor7zArchiveEntry folder(folderPath, e7Z_ENTRY_FOLDER);
    const char* prefix = folder.GetPath();
    const size_t prefixLength = std::strlen(prefix);

    Cor7zEntryList children;
    for (const Cor7zArchiveEntry* entry : entries) {
        const char* path = entry->GetPath();
        if (std::strncmp(path, prefix, prefixLength) != 0)
            continue;
        const char* rest = path + prefixLength;
        if (*rest != '\0' && !(IsEntrySeparator(*rest) && !std::strchr(rest + 1, '\\')))
            continue;
        const bool isFolderItself = *rest == '\0' || rest[1] == '\0';
        if (!isFolderItself || includeSelf)
            children.push_back(entry);
    }
    return children;
}
