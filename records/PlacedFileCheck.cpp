/*
 * Compares what an installation placed with what is on disk now. The records are read first, since
 * without them there is nothing to check. A readable manifest then has its files compared one by
 * one; otherwise the recorded paths are only tested for being there. Both ways fill the same
 * result and report through one helper, whose stop flag ends their loops.
 */
#include "PlacedFileCheck.h"

#include "FolderTree.h"
#include "InstallManifest.h"
#include "InstallRecords.h"
#include "OwnedString.h"

namespace {

// Tells the observer how many of total were checked; false when it asked to stop.
bool GoesOn(const WorkObserver& observer, int checked, size_t total, PlacedFileCheck& check)
{
    // Without an observer the check always goes on.
    if (observer && !observer(WorkProgress{WorkPhase::kVerifying, checked, static_cast<long long>(total)}))
        check.stopped = true;
    return !check.stopped;
}

void CheckManifestFiles(const InstallManifest& manifest, PlacedFileCheck& check, const WorkObserver& observer)
{
    // Reported before the first file, so the observer learns the total and can stop with nothing
    // checked.
    if (!GoesOn(observer, 0, manifest.files.size(), check))
        return;
    for (const ManifestFile& file : manifest.files) {
        ++check.checked;
        // A recorded CRC has the content compared; without one, size and write time have to do.
        const bool asPlaced = file.hasCrc ? IsFileWithContent(file.path, file.size, file.crc)
                                          : IsFileAsListed(file.path, file.size, file.writeTime);
        // A file that differs lands in one list only: changed if its path still exists, missing if
        // not.
        if (!asPlaced)
            (IsExistingPath(file.path) ? check.changed : check.missing).push_back(file.path);
        if (!GoesOn(observer, check.checked, manifest.files.size(), check))
            return;
    }
}

void CheckRecordedPaths(const std::vector<RecordText>& records, PlacedFileCheck& check, const WorkObserver& observer)
{
    // Collected first so that the total leaves out empty paths: four records, one of them without
    // a path, report 3.
    std::vector<std::string> paths;
    // A map installed without a folder of its own records none.
    for (const RecordText& record : records)
        if (!record.Path().empty())
            paths.push_back(record.Path());
    if (!GoesOn(observer, 0, paths.size(), check))
        return;
    for (const std::string& path : paths) {
        ++check.checked;
        if (!IsExistingPath(path))
            check.missing.push_back(path);
        if (!GoesOn(observer, check.checked, paths.size(), check))
            return;
    }
}

} // namespace

bool CheckPlacedFiles(const std::string& installed, const std::string& user, PlacedFileCheck& check,
                      const WorkObserver& observer)
{
    // Clears what an earlier check left, also when the function then returns false.
    check = PlacedFileCheck();
    std::vector<RecordText> records;
    if (!ReadInstallationRecords(installed, user, records))
        return false;
    InstallManifest manifest;
    if (ReadManifest(TakeOwnedString(NewArchiveFolderPath(installed.c_str(), user.c_str())), manifest))
        CheckManifestFiles(manifest, check, observer);
    else
        CheckRecordedPaths(records, check, observer);
    // True means that the check ran, not that all files are in place; the lists and stopped tell
    // that.
    return true;
}
