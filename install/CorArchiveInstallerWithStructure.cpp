#include "CorArchiveInstallerWithStructure.h"

#include <cstring>
#include <memory>
#include <string>

#include "CorOSServices.h"
#include "EntryPath.h"
#include "InstallRecords.h"
#include "PathText.h"
#include "PlacementRules.h"

namespace {

bool Contains(const char* text, const char* part)
{
    return std::strstr(text, part) != nullptr;
}

} // namespace

int CorArchiveInstallerWithStructure::CollectMapFileEntries(const Cor7zArchive* archive, Cor7zEntryList& out)
{
    if (!archive)
        return -1;
    for (const Cor7zArchiveEntry* entry : archive->GetAllEntries()) {
        const char* path = entry->GetPath();
        if (entry->GetType() == e7Z_ENTRY_FILE && path &&
            (EndsWithIgnoringCase(path, ".bsp") || EndsWithIgnoringCase(path, ".ain")))
            out.push_back(entry);
    }
    return 0;
}

int CorArchiveInstallerWithStructure::CollectRootEntries(const Cor7zArchive* archive, Cor7zEntryList& out,
                                                         const Cor7zArchiveEntry* first)
{
    if (!archive || !first || !first->GetPath())
        return -1;
    std::string root;
    GetPathBeforeComponent(first->GetPath(), "maps", root);
    const std::unique_ptr<Cor7zEntryList> candidates(root.empty() ? archive->GetTopLevelEntries()
                                                                  : archive->GetEntriesUnderPath(root.c_str(), 0));
    for (const Cor7zArchiveEntry* entry : *candidates)
        if (!Contains(entry->GetPath(), "maps") && !Contains(entry->GetPath(), ".bsp"))
            out.push_back(entry);
    return 0;
}

int CorArchiveInstallerWithStructure::PlaceFiles()
{
    RecordFile records = OpenRecordFile();
    Cor7zEntryList mapFiles;
    Cor7zEntryList rootEntries;
    CollectMapFileEntries(mArchive, mapFiles);
    const Cor7zArchiveEntry* first = mArchive->GetFirstEntryWithString("maps\\");
    CollectRootEntries(mArchive, rootEntries, first ? first : mArchive->GetFirstEntryWithString("maps"));

    const int total = static_cast<int>(rootEntries.size() + mapFiles.size());
    int placedCount = 0;
    bool placed = false;
    for (const Cor7zArchiveEntry* entry : rootEntries) {
        if (const int result = PlaceEntry(entry, mTargetFolder, placed))
            return result;
        if (placed)
            NotifyPlaced(++placedCount, total);
    }
    if (mapFiles.empty())
        return 0;

    const std::string mapsFolder = JoinPath(mTargetFolder.c_str(), "Maps");
    const std::string graphsFolder = JoinPath(mTargetFolder.c_str(), "Maps\\Graphs");
    // mkdir makes the maps folder on its way to the graphs folder.
    CorOSServices::Mkdir(graphsFolder.c_str());
    const bool recordsMaps = mArchive->GetModType() == eMOD_TYPE_BUNDLE;
    for (const Cor7zArchiveEntry* entry : mapFiles) {
        const bool isMap = EndsWithIgnoringCase(entry->GetPath(), ".bsp");
        const std::string& folder = isMap ? mapsFolder : graphsFolder;
        if (const int result = PlaceEntry(entry, folder, placed))
            return result;
        if (!placed)
            continue;
        if (isMap && recordsMaps)
            AppendMapRecordForEntry(records.get(), entry, folder.c_str());
        NotifyPlaced(++placedCount, total);
    }
    return 0;
}
