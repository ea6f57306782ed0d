#include "PlacedFileCheck.h"

#include "FolderTree.h"
#include "InstallManifest.h"
#include "InstallRecords.h"
#include "MapRecords.h"
#include "OwnedString.h"

namespace {

void CheckManifestFiles(const InstallManifest& manifest, PlacedFileCheck& check)
{
    for (const ManifestFile& file : manifest.files) {
        ++check.checked;
        const bool asPlaced = file.hasCrc ? IsFileWithContent(file.path, file.size, file.crc)
                                          : IsFileAsListed(file.path, file.size, file.writeTime);
        if (asPlaced)
            continue;
        (IsExistingPath(file.path) ? check.changed : check.missing).push_back(file.path);
    }
}

void CheckRecordedPaths(const std::vector<std::string>& lines, PlacedFileCheck& check)
{
    for (size_t line = kRecordPathLine; line < lines.size(); line += kRecordLineCount) {
        // A map installed without a folder of its own records none.
        if (lines[line].empty())
            continue;
        ++check.checked;
        if (!IsExistingPath(lines[line]))
            check.missing.push_back(lines[line]);
    }
}

} // namespace

bool CheckPlacedFiles(const std::string& installed, const std::string& user, PlacedFileCheck& check)
{
    check = PlacedFileCheck();
    std::vector<std::string> lines;
    if (!ReadInstallationRecordLines(installed, user, lines))
        return false;
    InstallManifest manifest;
    if (ReadManifest(TakeOwnedString(NewArchiveFolderPath(installed.c_str(), user.c_str())), manifest))
        CheckManifestFiles(manifest, check);
    else
        CheckRecordedPaths(lines, check);
    return true;
}
