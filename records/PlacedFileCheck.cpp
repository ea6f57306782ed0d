#include "PlacedFileCheck.h"

#include "FolderTree.h"
#include "InstallManifest.h"
#include "InstallRecords.h"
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

void CheckRecordedPaths(const std::vector<RecordText>& records, PlacedFileCheck& check)
{
    for (const RecordText& record : records) {
        // A map installed without a folder of its own records none.
        if (record.Path().empty())
            continue;
        ++check.checked;
        if (!IsExistingPath(record.Path()))
            check.missing.push_back(record.Path());
    }
}

} // namespace

bool CheckPlacedFiles(const std::string& installed, const std::string& user, PlacedFileCheck& check)
{
    check = PlacedFileCheck();
    std::vector<RecordText> records;
    if (!ReadInstallationRecords(installed, user, records))
        return false;
    InstallManifest manifest;
    if (ReadManifest(TakeOwnedString(NewArchiveFolderPath(installed.c_str(), user.c_str())), manifest))
        CheckManifestFiles(manifest, check);
    else
        CheckRecordedPaths(records, check);
    return true;
}
