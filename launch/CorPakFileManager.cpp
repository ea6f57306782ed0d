/*
 * Packs a mod folder into a numbered pak file in the game's content folder and removes it again
 * later. Building and removing meet in the launch build record: paths are written there before the
 * files exist, and removal considers only recorded paths.
 */
#include "CorPakFileManager.h"

#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FolderTree.h"
#include "LaunchBuildRecord.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PathText.h"
#include "ProgramPaths.h"
#include "RemovablePath.h"
#include "RemovalCommands.h"
#include "corworks.h"

namespace {

// The parent of the game's maps folder; "" when there is none.
std::string ContentFolderOf(const char* game)
{
    return FolderPartOf(TakeOwnedString(GetMapsPathForGame(game)).c_str());
}

std::string PakFileName(int number)
{
    return "pak" + std::to_string(number) + ".pak";
}

} // namespace

int CorPakFileManager::BuildPakFile(const char* game, const char* folder)
{
    const std::string contentFolder = ContentFolderOf(game);
    const std::string rootFolder = FolderPartOf(contentFolder.c_str());
    if (rootFolder.empty() || !IsPlainFolderName(folder))
        return -1;
    // Has to run before the paths below are chosen: with the game's own pak0.pak and an earlier
    // built pak1.pak, the new file becomes pak1.pak again, not pak2.pak.
    RemovePakFiles(game);
    const std::string sourceFolder = JoinPath(rootFolder.c_str(), folder);
    const std::string pakFile = TakeOwnedString(GetPakFilePath(game));
    const std::string titles = JoinPath(sourceFolder.c_str(), "titles.txt");
    const std::string gameTitles = TakeOwnedString(GetTitlesFilePath(game));
    // A titles.txt the game already has is neither overwritten nor recorded, since a recorded file
    // is deleted at the next removal.
    const bool copiesTitles = IsExistingFile(titles) && !IsExistingPath(gameTitles);

    // Recorded before they exist: a pak file that dirpack leaves half-written
    // is still the library's to remove.
    std::vector<std::string> built = {pakFile};
    if (copiesTitles)
        built.push_back(gameTitles);
    if (!WriteLaunchBuiltFiles(game, built))
        return -1;
    if (copiesTitles)
        RunCommandOnPaths("copy /Y", {titles, gameTitles}, 1);
    return CommandLine::ForProgram(HelperProgramPath("dirpack.exe")).AddQuoted(sourceFolder).AddQuoted(pakFile).Run(1);
}

void CorPakFileManager::RemovePakFiles(const char* game)
{
    const std::string contentFolder = ContentFolderOf(game);
    const std::vector<std::string> built = ReadLaunchBuiltFiles(game);
    if (contentFolder.empty() || built.empty())
        return;
    std::vector<std::string> removable;
    // A recorded path outside the content folder is not deleted, and it drops out of the record
    // rewritten below.
    for (const std::string& path : built)
        if (IsDirectlyInsideFolder(path, contentFolder))
            removable.push_back(path);
    DeleteFiles(removable);
    std::vector<std::string> remaining;
    // A file that survived deletion, for instance because it is still open, stays recorded so that
    // a later call tries again.
    for (const std::string& path : removable)
        if (IsExistingPath(path))
            remaining.push_back(path);
    WriteLaunchBuiltFiles(game, remaining);
}

char* CorPakFileManager::GetGameFilePath(const char* name, const char* game)
{
    const std::string contentFolder = ContentFolderOf(game);
    if (contentFolder.empty() || !name)
        return nullptr;
    return NewStringCopy(JoinPath(contentFolder.c_str(), name));
}

char* CorPakFileManager::GetPakFilePath(const char* game)
{
    const std::string contentFolder = ContentFolderOf(game);
    if (contentFolder.empty())
        return nullptr;
    std::string path;
    // The empty test forces the first round; the loop then stops at the first unused number, so
    // pak0.pak and pak1.pak give pak2.pak. The file itself is not created.
    for (int number = 0; path.empty() || IsExistingPath(path); ++number)
        path = JoinPath(contentFolder.c_str(), PakFileName(number).c_str());
    return NewStringCopy(path);
}

char* CorPakFileManager::GetTitlesFilePath(const char* game)
{
    return GetGameFilePath("titles.txt", game);
}
