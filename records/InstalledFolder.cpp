/*
 * Finds the folder an installation filled by reading the first line of its record file in one user
 * folder after another. An empty string stands for every kind of miss (a refused name, a missing
 * file, an empty first line), so the search simply goes on until a line is not empty.
 */
#include "InstalledFolder.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "FolderTree.h"
#include "InstallRecords.h"

namespace {

// The longest first line that is read; a longer one is cut to this length.
constexpr int kLongestFolderLine = 1022;

std::string ReadFirstLine(const char* path)
{
    FILE* file = std::fopen(path, "r");
    if (!file)
        return std::string();
    char line[kLongestFolderLine + 1] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read)
        return std::string();
    line[std::strcspn(line, "\n")] = '\0';
    return line;
}

std::string FirstRecordLineOf(const char* installedName, const char* user)
{
    std::unique_ptr<char[]> archiveFolder(NewArchiveFolderPath(installedName, user));
    std::unique_ptr<char[]> recordFile(NewRecordFilePath(archiveFolder.get()));
    return recordFile ? ReadFirstLine(recordFile.get()) : std::string();
}

} // namespace

std::string GetInstalledFolderForArchive(const char* installedName)
{
    std::string folder = FirstRecordLineOf(installedName, kSharedUserName);
    // Once folder is set the remaining users are passed over, so the first hit wins; the shared
    // folder was read above.
    for (const FolderItem& user : ListFolder(InstallDataRootFolder()))
        if (folder.empty() && user.isFolder && user.name != kSharedUserName)
            folder = FirstRecordLineOf(installedName, user.name.c_str());
    return folder;
}
