#include "CorArchiveInstallerNoStructure.h"

#include <string>
#include <string_view>

#include "AsciiCase.h"
#include "Cor7zArchive.h"
#include "PathText.h"
#include "PlacementRules.h"

namespace {

// One destination per placement rule for the current run.
std::string szPlacementCache[kPlacementRuleCount];

constexpr int kGraphRule = 0;

// The folders that the rules place files into; a folder of one of these
// names in a pack is where its files belong.
const std::string_view kContentFolders[] = {"maps", "materials", "sound", "cl_dlls", "models", "sprites"};

// path from the first of its folders that one of names names on; "" when
// none does.
template <typename Names>
std::string PathFromFolderNamed(const std::string& path, const Names& names)
{
    for (size_t start = 0, separator; (separator = path.find('\\', start)) != std::string::npos; start = separator + 1)
        for (const std::string_view name : names)
            if (EqualsIgnoringCase(std::string_view(path).substr(start, separator - start), name))
                return path.substr(start);
    return "";
}

// The folder that the pack's loose files lie in: the one above the maps
// folder of the first map (pack for pack\maps\a.bsp), or the folder of a
// first map that lies elsewhere; the top level without a map.
std::string PackRootOf(const Cor7zEntryList& entries)
{
    for (const Cor7zArchiveEntry* entry : entries) {
        if (entry->GetType() != e7Z_ENTRY_FILE || MatchPlacementRule(entry->GetPath()) != kMapRule)
            continue;
        const std::string folder = FolderPartOf(entry->GetPath());
        std::string root;
        return GetPathBeforeComponent(folder, "maps", root) == eCOMPONENT_FOUND ? root : folder;
    }
    return "";
}

// Where a file that keeps its path goes below the target: from the content
// folder it lies in, or else from the pack's root.
std::string KeptPathOf(const std::string& path, const std::string& packRoot)
{
    const std::string fromContentFolder = PathFromFolderNamed(path, kContentFolders);
    if (!fromContentFolder.empty())
        return fromContentFolder;
    const bool inRoot = !packRoot.empty() && path.size() > packRoot.size() && path[packRoot.size()] == '\\' &&
                        path.compare(0, packRoot.size(), packRoot) == 0;
    return inRoot ? path.substr(packRoot.size() + 1) : path;
}

} // namespace

void CorArchiveInstallerNoStructure::ResetPlacementCache()
{
    for (std::string& destination : szPlacementCache)
        destination.clear();
}

std::string CorArchiveInstallerNoStructure::DestinationForRule(int rule) const
{
    std::string& cached = szPlacementCache[rule];
    if (cached.empty()) {
        const char* subFolder = PlacementRules[rule].subFolder;
        cached = subFolder ? JoinPath(mTargetFolder.c_str(), subFolder) : mTargetFolder;
    }
    return cached;
}

std::string CorArchiveInstallerNoStructure::FolderFor(const std::string& path, int rule, const std::string& packRoot) const
{
    if (rule == kNoPlacementRule)
        return FolderBelow(mTargetFolder, KeptPathOf(path, packRoot));
    const char* subFolder = PlacementRules[rule].subFolder;
    if (rule == kMapRule || rule == kGraphRule || !subFolder)
        return DestinationForRule(rule);
    const std::string_view names[] = {subFolder};
    const std::string fromRuleFolder = PathFromFolderNamed(path, names);
    return fromRuleFolder.empty() ? DestinationForRule(rule) : FolderBelow(mTargetFolder, fromRuleFolder);
}

CorArchiveInstallerBase::PlacementPlan CorArchiveInstallerNoStructure::PlanPlacements() const
{
    ResetPlacementCache();
    const Cor7zEntryList& entries = mArchive->GetAllEntries();
    const std::string packRoot = PackRootOf(entries);
    PlacementPlan plan;
    for (const Cor7zArchiveEntry* entry : entries) {
        if (!entry || !entry->GetPath() || entry->GetType() != e7Z_ENTRY_FILE)
            continue;
        const int rule = MatchPlacementRule(entry->GetPath());
        const bool isMap = rule == kMapRule;
        if (!isMap || IsPlaceableMap(entry))
            AddPlacement(plan, entry, FolderFor(entry->GetPath(), rule, packRoot), isMap);
    }
    ResetPlacementCache();
    return plan;
}
