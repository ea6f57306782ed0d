#include "CorArchiveProperties.h"

#include <array>
#include <string>
#include <string_view>

#include "ArchiveAnalysis.h"
#include "Cor7zArchive.h"
#include "EntryList.h"
#include "EntryPath.h"
#include "MarkerNames.h"
#include "PlacementRules.h"

namespace {

// The games' own English resource files, which a mod never brings as its own.
const char* const kStockResourcePrefixes[] = {
    "closecaption_", "hl2_",     "boxrocket_",  "dmecontrols_",  "gameui_",       "mp3player_",    "valve_",
    "toolvmt_",      "toolvcdblock_", "toolshared_", "toolpet_", "toolfoundry_", "toolcommedit_", "toolactbusy_",
};

// string_view's search skips to candidates with memchr, several times faster
// than the runtime's strstr on the many short paths of a large archive.
bool Contains(const char* text, const char* part)
{
    return std::string_view(text).find(part) != std::string_view::npos;
}

// The first entry whose path holds each sub-folder rule's pattern, found in
// one pass over the entries.
std::array<const Cor7zArchiveEntry*, kRulesWithSubFolder> FirstEntryPerRule(const Cor7zEntryList& entries)
{
    std::array<const Cor7zArchiveEntry*, kRulesWithSubFolder> first = {};
    int missing = kRulesWithSubFolder;
    for (const Cor7zArchiveEntry* entry : entries) {
        for (int row = 0; row < kRulesWithSubFolder; ++row)
            if (!first[row] && Contains(entry->GetPath(), PlacementRules[row].pattern)) {
                first[row] = entry;
                --missing;
            }
        if (missing == 0)
            break;
    }
    return first;
}

// The entries of every standard content folder found must sit below one
// common folder (or all at the top level). Only the first entry per pattern is
// looked at, and the root found last carries over to later rows.
bool IsProperBundleLayout(const Cor7zEntryList& entries, std::string& bundleRoot)
{
    std::string commonRoot;
    bool found = false;
    const auto firstEntries = FirstEntryPerRule(entries);
    for (int row = 0; row < kRulesWithSubFolder; ++row) {
        const Cor7zArchiveEntry* entry = firstEntries[row];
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

std::string GameNameOf(const char* fileName, const Cor7zArchiveEntry* markerEntry)
{
    if (markerEntry) {
        std::string markerGame;
        ModTypeFromMarkerPath(markerEntry->GetPath(), markerGame);
        if (!markerGame.empty())
            return markerGame;
    }
    return GameNameFromPrefix(fileName);
}

bool IsStockResourceFile(const char* path)
{
    for (const char* prefix : kStockResourcePrefixes)
        if (Contains(path, prefix))
            return true;
    return false;
}

std::string LocalizationFileNameOf(const Cor7zEntryList& entries)
{
    for (const Cor7zArchiveEntry* entry : entries) {
        const char* path = entry->GetPath();
        if (entry->GetType() == e7Z_ENTRY_FILE && Contains(path, "resource") && Contains(path, "_english.txt") &&
            !IsStockResourceFile(path))
            return entry->GetFileName();
    }
    return std::string();
}

} // namespace

Cor7zEntryList GetMarkerFolderEntries(const Cor7zEntryList& entries)
{
    return EntriesUnderPath(entries, kMarkerFolderName, false);
}

int ModTypeFromContent(const Cor7zEntryList& entries)
{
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

CorArchiveProperties AnalyzeArchiveEntries(const Cor7zEntryList& entries, const char* fileName)
{
    CorArchiveProperties properties;
    const Cor7zEntryList markerEntries = GetMarkerFolderEntries(entries);
    properties.markerEntryCount = markerEntries.size();
    if (properties.markerEntryCount == 1)
        properties.markerEntry = markerEntries.front();
    properties.isProperBundle = IsProperBundleLayout(entries, properties.bundleRoot);
    properties.gameName = GameNameOf(fileName, properties.markerEntry);
    if (properties.markerEntry)
        properties.modType = EndsWithIgnoringCase(properties.markerEntry->GetPath(), ".mod") ? eMOD_TYPE_MOD : eMOD_TYPE_BUNDLE;
    else
        properties.modType = ModTypeFromContent(entries);
    properties.localizationFileName = LocalizationFileNameOf(entries);
    return properties;
}

int ModTypeOf(const CorArchiveProperties& properties)
{
    if (properties.modType == eMOD_TYPE_GOLDSRC_MOD && properties.gameName != "hl")
        return eMOD_TYPE_BUNDLE;
    return properties.modType;
}

int InstallAsTypeOf(const CorArchiveProperties& properties)
{
    const int modType = ModTypeOf(properties);
    const std::string& game = properties.gameName;
    const bool installsAsMod = game.compare(0, 3, "hl2") == 0 || game.compare(0, 6, "portal") == 0;
    return (installsAsMod && modType == eMOD_TYPE_BUNDLE) ? eMOD_TYPE_MOD : modType;
}

int ArchiveTypeOf(const CorArchiveProperties& properties)
{
    if (properties.markerEntryCount == 0)
        return properties.modType;
    if (properties.markerEntryCount > 1)
        return eMOD_TYPE_NONE;
    std::string markerGame;
    return ModTypeFromMarkerPath(properties.markerEntry->GetPath(), markerGame);
}

// Works on the inline accessors alone, so that the analysis links without the
// archive's 7zr side.
CorArchiveProperties::CorArchiveProperties(const Cor7zArchive* archive)
{
    if (archive)
        *this = AnalyzeArchiveEntries(archive->GetAllEntries(), archive->GetFilePart());
}
