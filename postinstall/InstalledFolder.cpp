/*
 * Looks up where an archive was installed by reading the first line of its record file. An
 * unopenable or empty record gives an empty text, so callers have one value to test.
 */
#include "InstalledFolder.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "InstallRecords.h"

namespace {

// The longest first line that is read; a longer one is cut to this length.
constexpr int kLongestFolderLine = 1022;

std::string ReadFirstLine(const char* path)
{
    FILE* file = std::fopen(path, "r");
    if (!file)
        return std::string();
    // One byte more than the longest line, because fgets keeps the last place for the terminator.
    char line[kLongestFolderLine + 1] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read)
        return std::string();
    // When the line was cut or has no line feed, strcspn gives its full length and this only
    // overwrites the terminator.
    line[std::strcspn(line, "\n")] = '\0';
    return line;
}

} // namespace

std::string GetInstalledFolderForArchive(const char* installedName)
{
    std::unique_ptr<char[]> archiveFolder(NewArchiveFolderPath(installedName, "common"));
    std::unique_ptr<char[]> recordFile(NewRecordFilePath(archiveFolder.get()));
    return recordFile ? ReadFirstLine(recordFile.get()) : std::string();
}
