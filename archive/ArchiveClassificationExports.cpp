// The exported questions about archives and marker names.
#include <string>

#include "ArchiveAnalysis.h"
#include "Cor7zArchive.h"
#include "MarkerNames.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "corworks.h"

int GetArchiveType(const char* archivePath)
{
    if (!archivePath || !*archivePath || !FitsPathLength({archivePath}))
        return eMOD_TYPE_NONE;
    // The archive's properties have looked at every entry already.
    const Cor7zArchive archive(archivePath);
    return ArchiveTypeOf(*archive.GetArchiveProperties());
}

int GetArchiveTypeFromPath(const char* path, char** name)
{
    if (!path || !name || !FitsPathLength({path}))
        return eMOD_TYPE_NONE;
    *name = nullptr;
    std::string gameName;
    const int modType = ModTypeFromMarkerPath(path, gameName);
    *name = NewStringCopy(gameName);
    return modType;
}
