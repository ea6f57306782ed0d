/*
 * Keeps an install's manifest in step with what its moves do on disk. Before the moves,
 * ManifestBeforePlacing continues an earlier manifest or starts a new one and enters the planned
 * folders and files. Afterwards ManifestAfterPlacing strikes out what did not arrive, and
 * ClaimTargetFolder reads the created folders to decide on the owner file. The first step must run
 * while the new folders are still missing and the files still lie in the extract folder, because
 * it looks at both. Paths are compared in ASCII lower case but stored as spelled.
 */
#include "PlacementManifest.h"

#include <algorithm>
#include <map>
#include <set>

#include "AsciiCase.h"
#include "Crc32.h"
#include "PathText.h"
#include "RemovablePath.h"
#include "WholeFile.h"

namespace {

// Each missing folder of folders, with the missing ones leading to it.
void AddMissingFolders(const std::vector<std::string>& folders, InstallManifest& manifest)
{
    // Folders an earlier install recorded count as known, so a continued manifest does not list
    // one twice when only its letter case differs.
    std::set<std::string> known;
    for (const std::string& folder : manifest.createdFolders)
        known.insert(AsciiLowerCased(folder));
    std::map<std::string, std::string> distinct;
    for (const std::string& folder : folders)
        distinct.emplace(AsciiLowerCased(folder), folder);
    // Climbs from each folder to the first path that exists: for C:\g\a\b with only C:\g there, it
    // adds C:\g\a\b and then C:\g\a.
    for (const auto& [lowered, folder] : distinct)
        for (std::string missing = folder; !missing.empty() && !IsExistingPath(missing);
             missing = FolderPartOf(missing.c_str()))
            if (known.insert(AsciiLowerCased(missing)).second)
                manifest.createdFolders.push_back(missing);
    // A parent's path is shorter than its child's, so sorting by length puts parents first, also
    // among the folders recorded earlier.
    std::stable_sort(manifest.createdFolders.begin(), manifest.createdFolders.end(),
                     [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
}

// The manifest's line of a file placed at destination from source. 7zr
// checked the bytes it wrote against the listed CRC, so that one holds;
// other bytes are read here, before the move takes them away.
ManifestFile PlacedFile(const std::string& destination, const std::string& extractFolder, const FolderItem& source,
                        const ListedBytes& listed)
{
    ManifestFile file{destination, source.size, source.writeTime};
    if (listed.known && listed.size == source.size) {
        file.crc = listed.crc;
        file.hasCrc = true;
        return file;
    }
    unsigned long long size = 0;
    // A CRC counts only if the bytes read add up to the listed size; otherwise the file is
    // recorded without one.
    file.hasCrc = FileCrc32(JoinPath(extractFolder.c_str(), source.name.c_str()), file.crc, size) && size == source.size;
    return file;
}

} // namespace

InstallManifest ManifestToContinue(const std::string& archiveFolder, const std::string& targetFolder,
                                   const std::string& newId)
{
    InstallManifest earlier;
    // An unfinished manifest is continued without asking who owns the target; a finished one only
    // while the folder still carries its id.
    if (ReadManifest(archiveFolder, earlier) &&
        (earlier.state != InstallState::kFinished || IsOwnedFolder(targetFolder, earlier.id)))
        return earlier;
    InstallManifest manifest;
    manifest.id = newId;
    return manifest;
}

InstallManifest ManifestBeforePlacing(const std::string& archiveFolder, const std::string& targetFolder,
                                      const std::string& newId, const std::vector<FilePlacement>& placements,
                                      const std::string& extractFolder, const std::vector<FolderItem>& sources,
                                      const std::vector<ListedBytes>& listed,
                                      const std::vector<std::string>& foldersMade)
{
    InstallManifest manifest = ManifestToContinue(archiveFolder, targetFolder, newId);
    manifest.target = targetFolder;
    AddMissingFolders(foldersMade, manifest);

    // Index of the lines taken over from the earlier manifest: a file placed again replaces its
    // line, and lines of files not placed this time stay.
    std::map<std::string, size_t> byPath;
    for (size_t i = 0; i < manifest.files.size(); ++i)
        byPath[AsciiLowerCased(manifest.files[i].path)] = i;
    for (size_t i = 0; i < sources.size() && i < placements.size(); ++i) {
        // An empty name marks a placement whose file was not extracted, so nothing is recorded for
        // it.
        if (sources[i].name.empty())
            continue;
        // A listing shorter than the sources leaves the rest untold, and their bytes are read
        // instead.
        const ListedBytes told = i < listed.size() ? listed[i] : ListedBytes{false, 0, 0};
        const ManifestFile file = PlacedFile(placements[i].destination, extractFolder, sources[i], told);
        const auto known = byPath.find(AsciiLowerCased(file.path));
        if (known != byPath.end())
            manifest.files[known->second] = file;
        else
            manifest.files.push_back(file);
    }
    return manifest;
}

InstallManifest ManifestAfterPlacing(InstallManifest manifest, const std::vector<FilePlacement>& placements,
                                     const std::vector<bool>& arrived)
{
    // Only destinations of this placement can be struck out; a file recorded earlier and not
    // placed now is kept.
    std::set<std::string> missing;
    for (size_t i = 0; i < arrived.size() && i < placements.size(); ++i)
        if (!arrived[i])
            missing.insert(AsciiLowerCased(placements[i].destination));
    manifest.files.erase(std::remove_if(manifest.files.begin(), manifest.files.end(),
                                        [&](const ManifestFile& file) {
                                            return missing.count(AsciiLowerCased(file.path)) != 0;
                                        }),
                         manifest.files.end());
    manifest.createdFolders.erase(std::remove_if(manifest.createdFolders.begin(), manifest.createdFolders.end(),
                                                 [](const std::string& folder) { return !IsExistingFolder(folder); }),
                                  manifest.createdFolders.end());
    return manifest;
}

void ClaimTargetFolder(const InstallManifest& manifest)
{
    // A target that was there before the install is not among the created folders and gets no
    // owner file.
    const bool made = std::any_of(manifest.createdFolders.begin(), manifest.createdFolders.end(),
                                  [&](const std::string& folder) { return IsSamePath(folder, manifest.target); });
    if (made && IsExistingFolder(manifest.target))
        WriteWholeTextFile(OwnerFilePathOf(manifest.target), manifest.id + "\n");
}
