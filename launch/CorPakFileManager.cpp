#include "CorPakFileManager.h"

#include <memory>
#include <string>

#include "OwnedString.h"
#include "CommandLine.h"
#include "PathRules.h"
#include "PathText.h"
#include "ProgramPaths.h"
#include "RemovalCommands.h"
#include "corworks.h"

namespace {

// The parent of the game's maps folder; "" when there is none.
std::string ContentFolderOf(const char* game)
{
    return FolderPartOf(TakeOwnedString(GetMapsPathForGame(game)).c_str());
}

} // namespace

int CorPakFileManager::BuildPakFile(const char* game, const char* folder)
{
    const std::string contentFolder = ContentFolderOf(game);
    const std::string rootFolder = FolderPartOf(contentFolder.c_str());
    if (rootFolder.empty() || !IsPlainFolderName(folder))
        return -1;
    const std::string sourceFolder = JoinPath(rootFolder.c_str(), folder);
    RunCommandOnPaths("copy /Y", {JoinPath(sourceFolder.c_str(), "titles.txt"), contentFolder}, 0);
    return CommandLine::ForProgram(HelperProgramPath("dirpack.exe"))
        .AddQuoted(sourceFolder)
        .AddQuoted(JoinPath(contentFolder.c_str(), "pak0.pak"))
        .Run(1);
}

void CorPakFileManager::RemovePakFiles(const char* game)
{
    const std::unique_ptr<char[]> pakFile(GetPakFilePath(game));
    const std::unique_ptr<char[]> titlesFile(GetTitlesFilePath(game));
    if (!pakFile || !titlesFile)
        return;
    RunFileDeletion(pakFile.get(), false);
    RunFileDeletion(titlesFile.get(), false);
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
    return GetGameFilePath("pak0.pak", game);
}

char* CorPakFileManager::GetTitlesFilePath(const char* game)
{
    return GetGameFilePath("titles.txt", game);
}
