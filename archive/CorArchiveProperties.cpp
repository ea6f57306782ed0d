#include "CorArchiveProperties.h"

#include <cstring>
#include <string>

#include "ArchiveAnalysis.h"
#include "Cor7zArchive.h"
#include "MarkerNames.h"
#include "PlacementRules.h"

namespace {

// The games' own English resource files, which a mod never brings as its own.
const char* const kStockResourcePrefixes[] = {
    "closecaption_", "hl2_",     "boxrocket_",  "dmecontrols_",  "gameui_",       "mp3player_",    "valve_",
    "toolvmt_",      "toolvcdblock_", "toolshared_", "toolpet_", "toolfoundry_", "toolcommedit_", "toolactbusy_",
};

bool Contains(const char* text, const char* part)
{
    return std::strstr(text, part) != nullptr;
}

bool EndsWith(const char* text, const char* suffix)
{
    const size_t length = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

// The entries of every standard content folder found must sit below one
// common folder (or all at the top level). Only the first entry per pattern is
// looked at, and the root found last carries over to later rows.
bool IsProperBundleLayout(const Cor7zArchive& archive, std::string& bundleRoot)
{
    std::string commonRoot;
    bool found = false;
    for (int row = 0; row < kRulesWithSubFolder; ++row) {
        const Cor7zArchiveEntry* entry = archive.GetFirstEntryWithString(PlacementRules[row].pattern);
        if (!entry)
            continue;
        if (GetPathBeforeComponent(entry->GetPath(), PlacementRules[row].subFolder, bundleRoot) != 0)
            return false;
        if (found && commonRoot != bundleRoot)
            return false;
        if (!found && !bundleRoot.empty())
            commonRoot = bundleRoot;
        found = true;
    }
    return found;
}

std::string GameNameOf(const Cor7zArchive& archive, const Cor7zArchiveEntry* markerEntry)
{
    if (markerEntry) {
        std::string markerGame;
        ModTypeFromMarkerPath(markerEntry->GetPath(), markerGame);
        if (!markerGame.empty())
            return markerGame;
    }
    return GameNameFromPrefix(archive.GetFilePart());
}

bool IsStockResourceFile(const char* path)
{
    for (const char* prefix : kStockResourcePrefixes)
        if (Contains(path, prefix))
            return true;
    return false;
}

std::string LocalizationFileNameOf(const Cor7zArchive& archive)
{
    for (const Cor7zArchiveEntry* entry : archive.GetAllEntries()) {
        const char* path = entry->GetPath();
        if (entry->GetType() == e7Z_ENTRY_FILE && Contains(path, "resource") && Contains(path, "_english.txt") &&
            !IsStockResourceFile(path))
            return entry->GetFileName();
    }
    return std::string();
}

} // namespace

std::unique_ptr<Cor7zEntryList> GetMarkerFolderEntries(const Cor7zArchive& archive)
{
    return std::unique_ptr<Cor7zEntryList>(archive.GetEntriesUnderPath(kMarkerFolderName, 0));
}

int ModTypeFromContent(const Cor7zArchive& archive)
{
    const Cor7zEntryList& entries = archive.GetAllEntries();
    size_t contentFiles = 0;
    size_t nestedArchives = 0;
    for (const Cor7zArchiveEntry* entry : entries) {
        if (entry->GetType() != e7Z_ENTRY_FILE)
            continue;
        const char* path = entry->GetPath();
        if (Contains(path, "gameinfo.txt"))
            return eMOD_TYPE_MOD;
        if (Contains(path, "liblist.gam"))
            return eMOD_TYPE_GOLDSRC_MOD;
        if (Contains(path, ".txt") || Contains(path, "readme"))
            continue;
        ++contentFiles;
        if (Contains(path, ".7z") || Contains(path, ".zip") || Contains(path, ".rar"))
            ++nestedArchives;
    }
    if (entries.empty())
        return eMOD_TYPE_NONE;
    return nestedArchives == contentFiles ? eMOD_TYPE_ARCHIVE_PACK : eMOD_TYPE_BUNDLE;
}

CorArchiveProperties::CorArchiveProperties(const Cor7zArchive* archive)
{
    if (!archive)
        return;
    const std::unique_ptr<Cor7zEntryList> markerEntries = GetMarkerFolderEntries(*archive);
    if (markerEntries->size() == 1)
        markerEntry = markerEntries->front();
    isProperBundle = IsProperBundleLayout(*archive, bundleRoot);
    gameName = GameNameOf(*archive, markerEntry);
    if (markerEntry)
        modType = EndsWith(markerEntry->GetPath(), ".mod") ? eMOD_TYPE_MOD : eMOD_TYPE_BUNDLE;
    else
        modType = ModTypeFromContent(*archive);
    localizationFileName = LocalizationFileNameOf(*archive);
}
