#include "RemovalPlan.h"

#include <algorithm>

#include "AsciiCase.h"
#include "CorOSServices.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PathText.h"
#include "RemovablePath.h"

namespace {

struct MapCompanion {
    const char* subfolder;
    const char* extension;
};

const MapCompanion kMapCompanions[] = {{"graphs", "ain"}, {"soundcache", "cache"}, {"soundcache", "manifest"}};

bool IsNamedByOthers(const std::string& path, const RemovalSurroundings& surroundings)
{
    return std::any_of(surroundings.pathsOfOthers.begin(), surroundings.pathsOfOthers.end(),
                       [&](const std::string& other) { return IsSamePath(other, path); });
}

bool IsContentFolder(const std::string& folder, const RemovalSurroundings& surroundings)
{
    return std::any_of(surroundings.contentFolders.begin(), surroundings.contentFolders.end(),
                       [&](const std::string& content) { return IsSamePath(content, folder); });
}

bool IsOwnedTargetFolder(const std::string& target, const RemovalSurroundings& surroundings)
{
    const bool placedByInstalls = IsDirectlyInsideFolder(target, surroundings.sourceModsFolder) ||
                                  IsDirectlyInsideFolder(target, surroundings.gameRootFolder);
    return placedByInstalls && !IsContentFolder(target, surroundings) && !IsNamedByOthers(target, surroundings);
}

// The map file and its companions, in the order they are removed.
std::vector<std::string> MapFileWithCompanions(const std::string& mapFile)
{
    std::vector<std::string> files = {mapFile};
    const std::string folder = FolderPartOf(mapFile.c_str());
    const std::string name = FileNameOf(mapFile.c_str());
    const std::string stem = MapNameOf(name);
    for (const MapCompanion& companion : kMapCompanions)
        files.push_back(TakeOwnedString(
            MakeMapCompanionPath(folder.c_str(), companion.subfolder, stem.c_str(), companion.extension)));
    return files;
}

void PlanMapFiles(const std::vector<std::string>& pathLines, const RemovalSurroundings& surroundings,
                  RemovalPlan& plan)
{
    const std::string& target = pathLines.front();
    const std::string& base = target.empty() ? surroundings.gameRootFolder : target;
    const bool baseIsPlaced = IsInsideFolder(base, surroundings.sourceModsFolder) ||
                              IsInsideFolder(base, surroundings.gameRootFolder) ||
                              IsSamePath(base, surroundings.gameRootFolder);
    if (!baseIsPlaced)
        return;
    for (size_t line = 1; line < pathLines.size(); ++line) {
        const std::string& mapFile = pathLines[line];
        if (!EndsWithIgnoringCase(mapFile, ".bsp") || FileNameOf(mapFile.c_str()).size() <= 4 ||
            !IsInsideFolder(mapFile, base) || IsNamedByOthers(mapFile, surroundings))
            continue;
        for (const std::string& file : MapFileWithCompanions(mapFile))
            plan.files.push_back(file);
    }
}

} // namespace

RemovalPlan PlanRemoval(const std::vector<std::string>& pathLines, bool isMapInstall,
                        const RemovalSurroundings& surroundings)
{
    RemovalPlan plan;
    if (pathLines.empty())
        return plan;
    if (isMapInstall)
        PlanMapFiles(pathLines, surroundings, plan);
    else if (IsOwnedTargetFolder(pathLines.front(), surroundings))
        plan.folders.push_back(pathLines.front());
    return plan;
}

char* MakeMapCompanionPath(const char* folder, const char* subfolder, const char* stem, const char* extension)
{
    if (!folder || !subfolder || !stem || !extension)
        return nullptr;
    char* fileName = nullptr;
    CorOSServices::AppendFileToExtension(stem, extension, &fileName);
    const std::string name = TakeOwnedString(fileName);
    return NewStringCopy(JoinPath(JoinPath(folder, subfolder).c_str(), name.c_str()));
}
