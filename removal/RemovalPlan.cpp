/*
 * Decides what an uninstall may delete, from the recorded path lines and the folders around them,
 * without deleting anything itself. The first line is the target, the folder the other lines are
 * measured against. PlanRemoval tests the target first, and a refused target means that nothing is
 * planned. An accepted one goes whole, unless it is shared or belongs to a map install: then only
 * the recorded maps and their companions are planned. Refused paths are kept with a reason, and a
 * shared folder also yields a list of folders that may end up empty.
 */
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

// The extensions of the archives Cor7zArchive installs, which name their folders.
const char* const kArchiveExtensions[] = {".7z", ".zip", ".rar", ".cor"};

const char kNotPlaced[] = "not placed by this installation";
const char kNamedByOthers[] = "another installation names it too";

bool IsAmong(const std::string& path, const std::vector<std::string>& paths)
{
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& other) { return IsSamePath(other, path); });
}

bool IsArchiveName(const std::string& name)
{
    return std::any_of(std::begin(kArchiveExtensions), std::end(kArchiveExtensions),
                       [&](const char* extension) { return EndsWithIgnoringCase(name, extension); });
}

bool IsSharedFolder(const std::string& folder, const RemovalSurroundings& surroundings)
{
    return !surroundings.sharedFolder.empty() && IsSamePath(folder, surroundings.sharedFolder);
}

// True for an app's folder and for a folder above one, since deleting the parent would take the
// app along. A folder inside an app is left to IsAppContent.
bool HoldsAnAppFolder(const std::string& folder, const RemovalSurroundings& surroundings)
{
    return std::any_of(surroundings.appFolders.begin(), surroundings.appFolders.end(), [&](const std::string& app) {
        return IsSamePath(app, folder) || IsInsideFolder(app, folder);
    });
}

// A folder directly inside an app's folder belongs to the app unless it
// shows that an installation made it.
bool IsAppContent(const std::string& folder, const RemovalSurroundings& surroundings)
{
    const bool insideAnApp =
        std::any_of(surroundings.appFolders.begin(), surroundings.appFolders.end(),
                    [&](const std::string& app) { return IsDirectlyInsideFolder(folder, app); });
    // Three things exempt a folder: a mark, an installation name that ends like an archive
    // ("pack.zip"), or being the shared folder.
    return insideAnApp && !surroundings.targetIsMarked && !IsArchiveName(surroundings.installedName) &&
           !IsSharedFolder(folder, surroundings);
}

std::string NotPlaced(const std::string& detail)
{
    return std::string(kNotPlaced) + " (" + detail + ")";
}

// The map file and its companions, in the order they are removed.
std::vector<std::string> MapFileWithCompanions(const std::string& mapFile)
{
    // None is checked for existence, as DeleteFiles passes over a path that is no file.
    // C:\g\maps\a.bsp is followed by C:\g\maps\graphs\a.ain, then by soundcache\a.cache and
    // soundcache\a.manifest in the same maps folder.
    std::vector<std::string> files = {mapFile};
    const std::string folder = FolderPartOf(mapFile.c_str());
    const std::string name = FileNameOf(mapFile.c_str());
    const std::string stem = MapNameOf(name);
    for (const MapCompanion& companion : kMapCompanions)
        files.push_back(TakeOwnedString(
            MakeMapCompanionPath(folder.c_str(), companion.subfolder, stem.c_str(), companion.extension)));
    return files;
}

bool IsMapFileIn(const std::string& path, const std::string& folder)
{
    // More than four characters means a name before the extension: "a.bsp" has five, while a bare
    // ".bsp" is refused.
    return EndsWithIgnoringCase(path, ".bsp") && FileNameOf(path.c_str()).size() > 4 && IsInsideFolder(path, folder);
}

// The recorded maps inside the target, each with its companions.
void PlanMapFiles(const std::vector<std::string>& pathLines, const RemovalSurroundings& surroundings,
                  RemovalPlan& plan)
{
    const std::string& target = pathLines.front();
    for (size_t line = 1; line < pathLines.size(); ++line) {
        const std::string& mapFile = pathLines[line];
        if (mapFile.empty())
            continue;
        // The place is tested before the claims of others, so a path outside the target is
        // reported as not placed even when another installation names it.
        if (!IsMapFileIn(mapFile, target))
            plan.kept.push_back({mapFile, NotPlaced("no map inside its folder")});
        else if (IsAmong(mapFile, surroundings.pathsOfOthers))
            plan.kept.push_back({mapFile, kNamedByOthers, true});
        else
            for (const std::string& file : MapFileWithCompanions(mapFile))
                plan.files.push_back(file);
    }
}

// The target folder whole; what the records name inside it goes with it.
void PlanTargetFolder(const std::vector<std::string>& pathLines, const RemovalSurroundings& surroundings,
                      RemovalPlan& plan)
{
    const std::string& target = pathLines.front();
    // If another installation names the target, nothing in it is planned, not even single files.
    if (IsAmong(target, surroundings.pathsOfOthers))
        plan.kept.push_back({target, kNamedByOthers, true});
    else
        plan.folders.push_back(target);
    // Lines inside the target get no entry of their own: they share its fate.
    for (size_t line = 1; line < pathLines.size(); ++line)
        if (!pathLines[line].empty() && !IsInsideFolder(pathLines[line], target))
            plan.kept.push_back({pathLines[line], NotPlaced("outside its folder")});
}

} // namespace

std::string WhyTargetIsNotRemovable(const std::string& target, const RemovalSurroundings& surroundings)
{
    if (!IsPlainAbsolutePath(target))
        return "no plain absolute path: a short 8.3 name such as STEAMA~1, \"..\", a wildcard, a trailing dot or "
               "blank, or no drive";
    // The shared folder skips the tests of name and place, but not those for content and app
    // folders further down.
    const bool shared = IsSharedFolder(target, surroundings);
    if (!shared && !EqualsIgnoringCase(FileNameOf(target.c_str()), surroundings.installedName))
        return "not named after the installation";
    // An empty folder in surroundings matches nothing here, as IsInsideFolder refuses one that is
    // no plain absolute path.
    if (!shared && !IsDirectlyInsideFolder(target, surroundings.sourceModsFolder) &&
        !IsDirectlyInsideFolder(target, surroundings.gameRootFolder) &&
        (surroundings.installationsFolder.empty() || !IsDirectlyInsideFolder(target, surroundings.installationsFolder)))
        return "neither directly inside the sourcemods folder, nor beside the game's content folder, nor where the "
               "game reads user content";
    if (IsAmong(target, surroundings.contentFolders))
        return "a game's content folder";
    if (HoldsAnAppFolder(target, surroundings))
        return "the folder of an app Steam lists, or one holding it";
    return "";
}

RemovalPlan PlanRemoval(const std::vector<std::string>& pathLines, bool isMapInstall,
                        const RemovalSurroundings& surroundings)
{
    RemovalPlan plan;
    if (pathLines.empty())
        return plan;
    const std::string& target = pathLines.front();
    std::string why = WhyTargetIsNotRemovable(target, surroundings);
    if (why.empty() && IsAppContent(target, surroundings))
        why = "a content folder of an app Steam lists";
    if (!why.empty()) {
        // Compares addresses, not text: only the first line gets the real reason, and a later line
        // that repeats the target gets the general one.
        for (const std::string& path : pathLines)
            if (!path.empty())
                plan.kept.push_back({path, NotPlaced(&path == &target ? why : "its recorded folder is not its own")});
        return plan;
    }
    plan.targetAccepted = true;
    const bool shared = IsSharedFolder(target, surroundings);
    if (shared)
        plan.sharedFolders.push_back(target);
    if (shared || isMapInstall)
        PlanMapFiles(pathLines, surroundings, plan);
    else
        PlanTargetFolder(pathLines, surroundings, plan);
    if (shared)
        AddFoldersLeftEmpty(plan.files, target, plan.emptyFolders);
    return plan;
}

void AddFoldersLeftEmpty(const std::vector<std::string>& files, const std::string& sharedFolder,
                         std::vector<std::string>& emptyFolders)
{
    std::vector<std::string> folders;
    // Climbs from each file towards the shared folder, which IsInsideFolder leaves out; IsAmong
    // keeps a folder from being listed twice.
    for (const std::string& file : files)
        for (std::string folder = FolderPartOf(file.c_str()); IsInsideFolder(folder, sharedFolder);
             folder = FolderPartOf(folder.c_str()))
            if (!IsAmong(folder, folders))
                folders.push_back(folder);
    // A folder's path is longer than its parent's, so longest first puts C:\g\maps\graphs (16
    // characters) before C:\g\maps (9), which can become empty only after the inner one is gone.
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    // Last, because the others lie inside it; added even when files is empty.
    folders.push_back(sharedFolder);
    emptyFolders.insert(emptyFolders.end(), folders.begin(), folders.end());
}

char* MakeMapCompanionPath(const char* folder, const char* subfolder, const char* stem, const char* extension)
{
    if (!folder || !subfolder || !stem || !extension)
        return nullptr;
    char* fileName = nullptr;
    CorOSServices::AppendFileToExtension(stem, extension, &fileName);
    const std::string name = TakeOwnedString(fileName);
    // A new array that the caller must release; MapFileWithCompanions hands it to TakeOwnedString.
    return NewStringCopy(JoinPath(JoinPath(folder, subfolder).c_str(), name.c_str()));
}
