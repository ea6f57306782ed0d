#include "CorArchiveInstallerNoStructure.h"

#include <string>

#include "Cor7zArchive.h"
#include "PathText.h"
#include "PlacementRules.h"

namespace {

// One destination per placement rule for the current run, so that each
// folder is made once: every mkdir starts the command interpreter.
std::string szPlacementCache[kPlacementRuleCount];

// The folder chain that leads to the first map: for pack\maps\a.bsp it is
// pack\maps, for a map at the top level its whole path.
std::string MapsPrefixOf(const char* mapPath)
{
    const std::string folder = FolderPartOf(mapPath);
    return folder.empty() ? mapPath : folder;
}

// True for the maps prefix itself and each folder it lies in (pack\maps and
// pack): copied whole, they would bring the maps a second time. Other
// entries whose names merely occur inside the prefix are placed.
bool LiesOnMapsPrefix(const std::string& path, const std::string& mapsPrefix)
{
    if (path.empty() || mapsPrefix.compare(0, path.size(), path) != 0)
        return false;
    return mapsPrefix.size() == path.size() || mapsPrefix[path.size()] == '\\';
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

CorArchiveInstallerBase::PlacementPlan CorArchiveInstallerNoStructure::PlanPlacements() const
{
    ResetPlacementCache();
    const Cor7zEntryList& entries = mArchive->GetAllEntries();
    PlacementPlan plan;
    plan.progressTotal = static_cast<int>(entries.size());
    std::string mapsPrefix;
    for (const Cor7zArchiveEntry* entry : entries) {
        if (!entry || !entry->GetPath())
            continue;
        const int rule = MatchPlacementRule(entry->GetPath());
        if (rule < 0 && LiesOnMapsPrefix(entry->GetPath(), mapsPrefix))
            continue;
        const bool isMap = rule == kMapRule;
        if (isMap && mapsPrefix.empty())
            mapsPrefix = MapsPrefixOf(entry->GetPath());
        if (!isMap || IsPlaceableMap(entry))
            AddPlacement(plan, entry, rule < 0 ? mTargetFolder : DestinationForRule(rule), isMap);
    }
    ResetPlacementCache();
    return plan;
}
