#pragma once

#include <stddef.h>

#include <string>

#include "CorExport.h"

class Cor7zArchive;
class Cor7zArchiveEntry;

// The kinds of content an archive or an installation can be; the numbers are
// what the exports return and what install markers carry.
enum eCOR_MOD_TYPE {
    eMOD_TYPE_NONE = 0,
    eMOD_TYPE_MAP = 1,
    eMOD_TYPE_MAP_PACK = 2,
    eMOD_TYPE_MOD = 3,
    eMOD_TYPE_BUNDLE = 4,
    eMOD_TYPE_ARCHIVE_PACK = 5,
    eMOD_TYPE_GOLDSRC_MOD = 6
};

// What an archive is, worked out once from its listing and its file name:
// target game, kind of content, whether its content is laid out as a game
// content folder, its own English resource file and its marker entry.
class COR_API CorArchiveProperties {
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

