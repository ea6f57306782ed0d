/*
 * Turns an archive's entries into a placement plan in three passes: what lies beside the maps
 * folder, what else lies inside it, then maps and node graphs from the whole archive. The first
 * two passes depend on one entry, found up front, whose folder path yields the content root.
 * Nothing is written to disk here; the plan is only returned.
 */
#include "CorArchiveInstallerWithStructure.h"

#include <memory>
#include <string>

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

// The first entry that lies in a folder named "maps" (a whole path
// component: "coolmaps" or "mypack_maps_dm.cfg" are no maps folder); without
// one, the first entry whose path merely holds "maps".
const Cor7zArchiveEntry* FirstEntryInMapsFolder(const Cor7zArchive& archive)
{
    for (const Cor7zArchiveEntry* entry : archive.GetAllEntries()) {
        std::string root;
        const std::string folder = FolderOf(*entry);
        // The result code is tested, not root: for maps\a.bsp the component is found although root
        // stays empty.
        if (!folder.empty() && GetPathBeforeComponent(folder, "maps", root) == kComponentFound)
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
    Cor7zEntryList rootEntries;
    const Cor7zArchiveEntry* first = FirstEntryInMapsFolder(*mArchive);
    // Without a first entry this appends nothing and its -1 is passed over; the map files are
    // still planned further down.
    CollectRootEntries(mArchive, rootEntries, first);
    for (const Cor7zArchiveEntry* entry : rootEntries)
        AddPlacement(plan, entry, mTargetFolder, false);

    // The maps folder's other files (navigation meshes, descriptions,
    // pictures, bot files) belong beside the maps.
    const std::string mapsFolder = JoinPath(mTargetFolder.c_str(), "Maps");
    const std::string root = ContentRootOf(first);
    // The closing backslash keeps a sibling such as maps_old\x.txt from matching.
    const std::string mapsPrefix = (root.empty() ? std::string("maps") : root + "\\maps") + "\\";
    for (const Cor7zArchiveEntry* entry : mArchive->GetAllEntries()) {
        const std::string path = entry->GetPath();
        // Folder entries are passed over because each file is placed by its own path; a folder
        // would bring its contents a second time.
        if (entry->GetType() != e7Z_ENTRY_FILE || IsMapFile(*entry) || path.compare(0, mapsPrefix.size(), mapsPrefix) != 0)
            continue;
        // For mypack\maps\extra\a.txt the prefix takes 12 characters, below is extra and the file
        // goes to Maps\extra; mypack\maps\a.txt leaves below empty and goes to Maps.
        const std::string below = FolderPartOf(path.c_str() + mapsPrefix.size());
        AddPlacement(plan, entry, below.empty() ? mapsFolder : JoinPath(mapsFolder.c_str(), below.c_str()), false);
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
    // Taken after the last AddPlacement, which can turn entries down: 10 candidates with 2 refused
    // give a total of 8.
    plan.progressTotal = static_cast<int>(plan.placements.size());
    return plan;
}
