/*
 * Keeps a list of file paths per game as a small text file. Reader and writer get its location
 * from the same helper, which gives an empty path for an unusable game name. A write replaces the
 * whole list, so a caller that wants to add a path has to pass the earlier ones along with it.
 */
#include "LaunchBuildRecord.h"

#include <cstdio>

#include "CommandLine.h"
#include "FolderTree.h"
#include "InstallRecords.h"
#include "LineList.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PathText.h"
#include "TextFileRewrite.h"

namespace {

// <appdata>\Corvan\Launch\<game>.txt; "" for a game name that is no plain name.
std::string RecordPathFor(const char* game)
{
    const std::string productFolder = FolderPartOf(InstallDataRootFolder().c_str());
    if (productFolder.empty() || !game || !IsPlainFolderName((std::string(game) + ".txt").c_str()))
        return std::string();
    return JoinPath(JoinPath(productFolder.c_str(), "Launch").c_str(), (std::string(game) + ".txt").c_str());
}

} // namespace

std::vector<std::string> ReadLaunchBuiltFiles(const char* game)
{
    std::string text;
    std::vector<std::string> paths;
    if (ReadTextFile(RecordPathFor(game).c_str(), text))
        for (std::string& line : LinesOfText(text))
            if (!line.empty())
                paths.push_back(std::move(line));
    return paths;
}

bool WriteLaunchBuiltFiles(const char* game, const std::vector<std::string>& paths)
{
    const std::string record = RecordPathFor(game);
    if (record.empty())
        return false;
    // Having no record to remove counts as success: a failed remove is reported only while the
    // file still exists.
    if (paths.empty())
        return std::remove(record.c_str()) == 0 || !IsExistingFile(record);
    std::string text;
    for (const std::string& path : paths)
        text += path + "\n";
    MakeFolderUnlessThere(FolderPartOf(record.c_str()));
    return RewriteTextFile(record.c_str(), text.c_str(), text.size()) == 0;
}
