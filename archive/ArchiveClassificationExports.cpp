// The exported questions about archives and marker names.
#include <string>

#include "Cor7zArchive.h"
#include "MarkerNames.h"
#include "OwnedString.h"
#include "corworks.h"

int GetArchiveType(const char* archivePath)
{
    if (!archivePath || !*archivePath)
        return eMOD_TYPE_NONE;
    // The archive's properties have looked at every entry already.
    const Cor7zArchive archive(archivePath);
    const CorArchiveProperties& properties = *archive.GetArchiveProperties();
    if (properties.markerEntryCount == 0)
        return properties.modType;
    if (properties.markerEntryCount > 1)
        return eMOD_TYPE_NONE;
    std::string markerGame;
    return ModTypeFromMarkerPath(properties.markerEntry->GetPath(), markerGame);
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
