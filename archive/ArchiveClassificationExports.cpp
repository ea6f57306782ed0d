// The exported questions about archives and marker names.
#include <string>

#include "ArchiveAnalysis.h"
#include "Cor7zArchive.h"
#include "MarkerNames.h"
#include "OwnedString.h"
#include "corworks.h"

int GetArchiveType(const char* archivePath)
{
    if (!archivePath || !*archivePath)
        return eMOD_TYPE_NONE;
    const Cor7zArchive archive(archivePath);
    const std::unique_ptr<Cor7zEntryList> markerEntries = GetMarkerFolderEntries(archive);
    if (markerEntries->empty())
        return ModTypeFromContent(archive);
    if (markerEntries->size() > 1)
        return eMOD_TYPE_NONE;
    std::string markerGame;
    return ModTypeFromMarkerPath(markerEntries->front()->GetPath(), markerGame);
}

int GetArchiveTypeFromPath(const char* path, char** name)
{
    if (!path || !name)
        return eMOD_TYPE_NONE;
    *name = nullptr;
    std::string gameName;
    const int modType = ModTypeFromMarkerPath(path, gameName);
    *name = NewStringCopy(gameName);
    return modType;
}
