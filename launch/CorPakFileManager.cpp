#include "CorPakFileManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AsciiCase.h"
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

// A name that a launch builds: "pakN.pak" or "titles.txt".
bool IsBuiltFileName(const std::string& name)
{
    if (EqualsIgnoringCase(name, "titles.txt"))
        return true;
    const size_t digits = name.size() - std::min(name.size(), sizeof "pak.pak" - 1);
    return digits > 0 && StartsWithIgnoringCase(name, "pak") && EndsWithIgnoringCase(name, ".pak") &&
           std::all_of(name.begin() + 3, name.begin() + 3 + digits, [](char c) { return c >= '0' && c <= '9'; });
}

// A recorded file goes only when it is one the launch builds, directly in
// the content folder, and still has the size and CRC the launch recorded:
// a record edited to name a game's own file, or a built file changed since,
// removes nothing.
bool IsRemovableBuiltFile(const LaunchBuiltFile& file, const std::string& contentFolder)
{
    return IsDirectlyInsideFolder(file.path, contentFolder) && IsBuiltFileName(FileNameOf(file.path.c_str())) &&
           IsStillAsBuilt(file);
}

} // namespace

int CorPakFileManager::BuildPakFile(const char* game, const char* folder)
{
    const std::string contentFolder = ContentFolderOf(game);
    const std::string rootFolder = FolderPartOf(contentFolder.c_str());
    if (rootFolder.empty() || !IsPlainFolderName(folder))
        return -1;
    RemovePakFiles(game);
    const std::string sourceFolder = JoinPath(rootFolder.c_str(), folder);
    const std::string pakFile = TakeOwnedString(GetPakFilePath(game));
    const std::string titles = JoinPath(sourceFolder.c_str(), "titles.txt");
    const std::string gameTitles = TakeOwnedString(GetTitlesFilePath(game));
    const bool copiesTitles = IsExistingFile(titles) && !IsExistingPath(gameTitles);

    // Nothing is built that could not be recorded: it would stay for good.
    // Until the build is done the lines carry no size and CRC, so files that
    // an interrupted launch leaves are kept by clean-up, like any file it
    // cannot tell from the game's own.
    std::vector<LaunchBuiltFile> built = {{pakFile}};
    if (copiesTitles)
        built.push_back({gameTitles});
    if (!WriteLaunchBuiltFiles(game, built))
        return -1;
    if (copiesTitles)
        RunCommandOnPaths("copy /Y", {titles, gameTitles}, 1);
    const int packed =
        CommandLine::ForProgram(HelperProgramPath("dirpack.exe")).AddQuoted(sourceFolder).AddQuoted(pakFile).Run(1);
    std::vector<LaunchBuiltFile> arrived;
    for (const LaunchBuiltFile& file : built)
        if (LaunchBuiltFile now = BuiltFileAsItIs(file.path); now.hasProof)
            arrived.push_back(now);
    WriteLaunchBuiltFiles(game, arrived);
    return packed;
}

void CorPakFileManager::RemovePakFiles(const char* game)
{
    const std::string contentFolder = ContentFolderOf(game);
    const std::vector<LaunchBuiltFile> built = ReadLaunchBuiltFiles(game);
    if (contentFolder.empty() || built.empty())
        return;
    std::vector<LaunchBuiltFile> removable;
    std::vector<std::string> paths;
    for (const LaunchBuiltFile& file : built)
        if (IsRemovableBuiltFile(file, contentFolder)) {
            removable.push_back(file);
            paths.push_back(file.path);
        }
    DeleteFiles(paths);
    std::vector<LaunchBuiltFile> remaining;
    for (const LaunchBuiltFile& file : removable)
        if (IsExistingPath(file.path))
            remaining.push_back(file);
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
