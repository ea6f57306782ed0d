#pragma once

// C++ for MinGW only: corworks.dll exports these members with mingw-w64's
// C++ names, which no other compiler or language can call; they use the C
// interface of corworks.h.

#include <stddef.h>

#include <string>

#include "corworks.h"

class Cor7zArchive;
class Cor7zArchiveEntry;

// What an archive is, worked out once from its listing and its file name:
// target game, kind of content, whether its content is laid out as a game
// content folder, its own English resource file and its marker entry.
class CorArchiveProperties {
public:
    CorArchiveProperties() = default;
    // Null gives the empty record: no bundle, no game, type 0, no marker.
    explicit CorArchiveProperties(const Cor7zArchive* archive);

    bool isProperBundle = false;
    std::string bundleRoot;
    std::string gameName;
    std::string localizationFileName;
    int modType = eMOD_TYPE_NONE;
    // Points into the archive's entries; valid as long as the archive. Set
    // only when the marker folder holds exactly one entry.
    const Cor7zArchiveEntry* markerEntry = nullptr;
    size_t markerEntryCount = 0;
};

