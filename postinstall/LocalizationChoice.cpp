/*
 * Settles which candidate localisation file supplies the chapter titles by running the files' text
 * through the chapter-title machine until one yields a title. One route looks at copies already
 * installed in the resource folder, the other at copies extracted for reading. Both build a path
 * list parallel to the candidate list, so the index of the first hit also picks the candidate, and
 * an index past the end selects the analysis' pick.
 */
#include "LocalizationChoice.h"

#include <cstdio>

#include "ArchiveAnalysis.h"
#include "Cor7zArchive.h"
#include "CorChapterTitleUpgradeFSM.h"
#include "PathText.h"

namespace {

// Far above any mod's texts; a chapter key further in is not looked for.
constexpr size_t kChapterKeySearchBytes = 16 * 1024 * 1024;

bool HoldsChapterTitles(const std::string& path)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return false;
    // One machine serves all blocks of the file, so a key or title split between two reads is
    // still recognised.
    CorChapterTitleUpgradeFSM fsm;
    std::string text;
    char block[65536];
    size_t read = 0;
    size_t total = 0;
    bool found = false;
    // The limit is tested before each read: with full blocks of 65536 bytes, at most 256 are read.
    while (!found && total < kChapterKeySearchBytes && (read = std::fread(block, 1, sizeof block, in)) > 0) {
        total += read;
        // Only the machine's titles matter here; clearing the text keeps it from growing with the
        // file.
        text.clear();
        FeedLocalizationBytes(fsm, block, read, text);
        found = !fsm.GetChapterTitles().empty();
    }
    std::fclose(in);
    return found;
}

// The candidate at index, else the analysis' pick.
std::string CandidateOrPick(const Cor7zArchive& archive, const Cor7zEntryList& candidates, size_t index)
{
    return index < candidates.size() ? candidates[index]->GetFileName() : archive.GetLocalizationFileName();
}

} // namespace

size_t FirstFileWithChapterTitles(const std::vector<std::string>& paths)
{
    for (size_t i = 0; i < paths.size(); ++i)
        if (HoldsChapterTitles(paths[i]))
            return i;
    return paths.size();
}

std::string InstalledLocalizationFile(const Cor7zArchive& archive, const std::string& installFolder)
{
    const std::string resourceFolder = JoinPath(installFolder.c_str(), "resource");
    const Cor7zEntryList candidates = LocalizationCandidates(archive.GetAllEntries());
    std::vector<std::string> paths;
    for (const Cor7zArchiveEntry* candidate : candidates)
        paths.push_back(JoinPath(resourceFolder.c_str(), candidate->GetFileName().c_str()));
    return CandidateOrPick(archive, candidates, FirstFileWithChapterTitles(paths));
}

std::string LocalizationFileOfArchive(const Cor7zArchive& archive)
{
    const Cor7zEntryList candidates = LocalizationCandidates(archive.GetAllEntries());
    if (candidates.empty())
        return archive.GetLocalizationFileName();
    // Starts past the end, so the analysis' pick is used if the callback sets nothing.
    size_t index = candidates.size();
    archive.ExtractEntriesForReading(candidates, [&](const std::string& folder) {
        std::vector<std::string> paths;
        for (const Cor7zArchiveEntry* candidate : candidates)
            paths.push_back(JoinPath(folder.c_str(), candidate->GetPath()));
        index = FirstFileWithChapterTitles(paths);
    });
    return CandidateOrPick(archive, candidates, index);
}
