/*
 * Finds out from the install manifests whether a path is already taken on disk.
 * FindFileTakenByOthers passes over paths that are free or in the installation's own manifest, and
 * has OwnerOf search the manifests of all users for the first path that remains. Both sides of
 * each comparison are lower-cased first, so letter case does not matter. IsDocumentName stands
 * apart and judges by the name alone.
 */
#include "SharedFolderFiles.h"

#include <unordered_set>

#include "AsciiCase.h"
#include "FolderTree.h"
#include "InstallManifest.h"
#include "InstallRecords.h"
#include "PathText.h"

namespace {

const char* const kDocumentNameStarts[] = {"readme", "read me", "read_me", "read-me", "license",
                                           "licence", "changelog", "credits"};
const char* const kDocumentExtensions[] = {".nfo", ".url", ".htm", ".html", ".rtf", ".pdf", ".md", ".doc", ".docx"};

// When ReadManifest fails the set is empty, so that installation counts as owning nothing.
std::unordered_set<std::string> LoweredFilesOf(const std::string& archiveFolder)
{
    std::unordered_set<std::string> files;
    InstallManifest manifest;
    if (ReadManifest(archiveFolder, manifest))
        for (const ManifestFile& file : manifest.files)
            files.insert(AsciiLowerCased(file.path));
    return files;
}

// The installed name of the first installation, of any user, whose manifest
// names path; "the game" when none does.
std::string OwnerOf(const std::string& path, const std::string& ownArchiveFolder)
{
    const std::string lowered = AsciiLowerCased(path);
    const std::string root = InstallDataRootFolder();
    for (const FolderItem& user : ListFolder(root)) {
        if (!user.isFolder || user.isLink)
            continue;
        const std::string userFolder = JoinPath(root.c_str(), user.name.c_str());
        for (const FolderItem& installation : ListFolder(userFolder)) {
            const std::string folder = JoinPath(userFolder.c_str(), installation.name.c_str());
            // The manifest is read last, only for a folder that passed the cheaper tests.
            if (installation.isFolder && AsciiLowerCased(folder) != AsciiLowerCased(ownArchiveFolder) &&
                LoweredFilesOf(folder).count(lowered))
                return installation.name;
        }
    }
    return "the game";
}

} // namespace

bool FindFileTakenByOthers(const std::vector<std::string>& paths, const std::string& ownArchiveFolder,
                           TakenFile& taken)
{
    const std::unordered_set<std::string> own = LoweredFilesOf(ownArchiveFolder);
    for (const std::string& path : paths) {
        if (!IsExistingPath(path) || own.count(AsciiLowerCased(path)))
            continue;
        taken = {path, OwnerOf(path, ownArchiveFolder)};
        return true;
    }
    return false;
}

bool IsDocumentName(const std::string& fileName)
{
    // "README_v2.txt" matches by its start and "manual.pdf" by its extension; "notes.txt" matches
    // neither, since .txt alone is not enough.
    for (const char* start : kDocumentNameStarts)
        if (StartsWithIgnoringCase(fileName, start))
            return true;
    for (const char* extension : kDocumentExtensions)
        if (EndsWithIgnoringCase(fileName, extension))
            return true;
    return false;
}
