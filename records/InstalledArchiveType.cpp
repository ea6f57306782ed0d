// What an installation is, from its marker.
#include <memory>
#include <string>
#include <vector>

#include "CorOSServices.h"
#include "FolderTree.h"
#include "InstallRecords.h"
#include "MarkerNames.h"
#include "PathRules.h"
#include "PathText.h"
#include "corworks.h"

// The type is read from the name of a marker, not from the installed files. Each return of
// eMOD_TYPE_NONE in this function's own checks leaves gameName and installedDate untouched.
int GetArchiveTypeFromInstalledName(const char* installedName, char** gameName, char* installedDate,
                                    const char* user)
{
    if (!installedName || !*installedName || !gameName || !FitsPathLength({installedName, user}))
        return eMOD_TYPE_NONE;
    const std::unique_ptr<char[]> archiveFolder(NewArchiveFolderPath(installedName, user));
    if (!archiveFolder)
        return eMOD_TYPE_NONE;
    const std::string markerFolder = JoinPath(archiveFolder.get(), kMarkerFolderName);
    const std::vector<std::string> markerNames = ListedNames(markerFolder);
    if (markerNames.empty())
        return eMOD_TYPE_NONE;
    // ListedNames sorts, so with several markers the first in name order decides, whatever order
    // the folder lists them in.
    const std::string& markerName = markerNames.front();
    const int modType = GetArchiveTypeFromPath(markerName.c_str(), gameName);
    // The date comes from the marker file itself and is read only on request. The path is a local,
    // writable string because the call gets a pointer to its characters.
    if (installedDate) {
        std::string markerPath = JoinPath(markerFolder.c_str(), markerName.c_str());
        CorOSServices::GetFileDates(&markerPath[0], installedDate, nullptr, nullptr);
    }
    return modType;
}
