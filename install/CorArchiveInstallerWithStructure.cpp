#include "CorArchiveInstallerWithStructure.h"

#include <memory>
#include <string>
#include <unordered_set>

#include "AsciiCase.h"
#include "PathText.h"
#include "PlacementRules.h"

namespace {

bool IsMapFile(const Cor7zArchiveEntry& entry)
{
    // The type test keeps a folder that happens to be named like x.bsp from counting as a map.
    return entry.GetType() == e7Z_ENTRY_FILE &&
           (EndsWithIgnoringCase(entry.GetPath(), ".bsp") || EndsWithIgnoringCase(entry.GetPath(), ".ain"));
}

// The folder an entry lies in, or the entry itself when it is a folder.
std::string FolderOf(const Cor7zArchiveEntry& entry)
{
    return entry.GetType() == e7Z_ENTRY_FOLDER ? entry.GetPath() : FolderPartOf(entry.GetPath());
}

bool LiesInFolderNamed(const std::string& folder, const char* name)
{
    return EqualsIgnoringCase(folder.substr(folder.find_last_of('\\') + 1), name);
}

// The first map that lies directly in a folder named "maps": the folder a
// map's own materials lie in (materials\maps\<map>\) is no maps folder.
// Without one, the first entry that lies in a folder named "maps" (a whole
// path component: "coolmaps" or "mypack_maps_dm.cfg" are no maps folder);
// without that, the first entry whose path merely holds "maps".
const Cor7zArchiveEntry* FirstEntryInMapsFolder(const Cor7zArchive& archive)
{
    for (const Cor7zArchiveEntry* entry : archive.GetAllEntries())
        if (IsMapFile(*entry) && LiesInFolderNamed(FolderOf(*entry), "maps"))
            return entry;
    for (const Cor7zArchiveEntry* entry : archive.GetAllEntries()) {
        std::string root;
        const std::string folder = FolderOf(*entry);
        if (!folder.empty() && GetPathBeforeComponent(folder, "maps", root) == eCOMPONENT_FOUND)
            return entry;
    }
    return archive.GetFirstEntryWithString("maps");
}

// The content root that CollectRootEntries finds from first.
std::string ContentRootOf(const Cor7zArchiveEntry* first)
{
    std::string root;
    if (first)
        GetPathBeforeComponent(FolderOf(*first), "maps", root);
    return root;
}

// path below the deepest folder it shares with root ("mod v1\\readme.txt"
// beside the root "mod v1\\mod" gives "readme.txt").
std::string PathBelowFolderSharedWith(const std::string& path, const std::string& root)
{
    size_t shared = 0;
    for (size_t separator = path.find('\\'); separator != std::string::npos; separator = path.find('\\', separator + 1)) {
        const bool rootGoesOn = root.size() == separator || (root.size() > separator && root[separator] == '\\');
        if (!rootGoesOn || path.compare(0, separator, root, 0, separator) != 0)
            break;
        shared = separator + 1;
    }
    return path.substr(shared);
}

} // namespace

int CorArchiveInstallerWithStructure::CollectMapFileEntries(const Cor7zArchive* archive, Cor7zEntryList& out)
{
    if (!archive)
        return -1;
    for (const Cor7zArchiveEntry* entry : archive->GetAllEntries())
        if (entry->GetPath() && IsMapFile(*entry))
            out.push_back(entry);
    return 0;
}

int CorArchiveInstallerWithStructure::CollectRootEntries(const Cor7zArchive* archive, Cor7zEntryList& out,
                                                         const Cor7zArchiveEntry* first)
{
    if (!archive || !first || !first->GetPath())
        return -1;
    const std::string root = ContentRootOf(first);
    // An empty root means the maps folder sits at the top level or no root was found, so the
    // top-level entries are the candidates. The list is freed here.
    const std::unique_ptr<Cor7zEntryList> candidates(root.empty() ? archive->GetTopLevelEntries()
                                                                  : archive->GetEntriesUnderPath(root.c_str(), 0));
    for (const Cor7zArchiveEntry* entry : *candidates)
        if (entry->GetFileName() != "maps" && !IsMapFile(*entry))
            out.push_back(entry);
    return 0;
}

CorArchiveInstallerBase::PlacementPlan CorArchiveInstallerWithStructure::PlanPlacements() const
{
    PlacementPlan plan;
    const Cor7zArchiveEntry* first = FirstEntryInMapsFolder(*mArchive);
    const std::string root = ContentRootOf(first);
    const std::string rootPrefix = root.empty() ? std::string() : root + "\\";

    // What lies beside the content root (a read-me next to a wrapped mod
    // folder) arrives too; planned first, so that a file of the root's own
    // at the same place is the one placed.
    for (const Cor7zArchiveEntry* entry : mArchive->GetAllEntries()) {
        const std::string path = entry->GetPath();
        if (!rootPrefix.empty() && entry->GetType() == e7Z_ENTRY_FILE && !IsMapFile(*entry) &&
            path.compare(0, rootPrefix.size(), rootPrefix) != 0)
            AddPlacement(plan, entry, FolderBelow(mTargetFolder, PathBelowFolderSharedWith(path, root)), false);
    }

    // What lies directly in the content root comes with every file below it,
    // each at its path below the root.
    Cor7zEntryList rootEntries;
    CollectRootEntries(mArchive, rootEntries, first);
    std::unordered_set<std::string> rootNames;
    for (const Cor7zArchiveEntry* entry : rootEntries)
        rootNames.insert(entry->GetFileName());
    for (const Cor7zArchiveEntry* entry : mArchive->GetAllEntries()) {
        const std::string path = entry->GetPath();
        if (entry->GetType() != e7Z_ENTRY_FILE || IsMapFile(*entry) || path.compare(0, rootPrefix.size(), rootPrefix) != 0)
            continue;
        const std::string below = path.substr(rootPrefix.size());
        if (rootNames.count(below.substr(0, below.find('\\'))) == 0)
            continue;
        AddPlacement(plan, entry, FolderBelow(mTargetFolder, below), false);
    }

    // The maps folder's other files (navigation meshes, descriptions,
    // pictures, bot files) belong beside the maps.
    const std::string mapsFolder = JoinPath(mTargetFolder.c_str(), "Maps");
    const std::string mapsPrefix = rootPrefix + "maps\\";
    for (const Cor7zArchiveEntry* entry : mArchive->GetAllEntries()) {
        const std::string path = entry->GetPath();
        if (entry->GetType() != e7Z_ENTRY_FILE || IsMapFile(*entry) || path.compare(0, mapsPrefix.size(), mapsPrefix) != 0)
            continue;
        AddPlacement(plan, entry, FolderBelow(mapsFolder, path.substr(mapsPrefix.size())), false);
    }

    Cor7zEntryList mapFiles;
    CollectMapFileEntries(mArchive, mapFiles);
    const std::string graphsFolder = JoinPath(mTargetFolder.c_str(), "Maps\\Graphs");
    const bool recordsMaps = mArchive->GetModType() == eMOD_TYPE_BUNDLE;
    for (const Cor7zArchiveEntry* entry : mapFiles) {
        const bool isMap = EndsWithIgnoringCase(entry->GetPath(), ".bsp");
        if (!isMap)
            AddPlacement(plan, entry, graphsFolder, false);
        else if (IsPlaceableMap(entry))
            AddPlacement(plan, entry, mapsFolder, recordsMaps);
    }
    return plan;
}
