#include "ArchiveAnalysis.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "Cor7zArchive.h"
#include "EntryList.h"
#include "EntryPath.h"
#include "GameTable.h"
#include "MarkerNames.h"
#include "PlacementRules.h"

namespace {

// The games' and the SDK's own English resource files, which mods ship
// beside their own: each is its prefix followed by the language alone, so
// "hl2_english.txt" is stock and a mod's "hl2_speedless_english.txt" is not.
const std::string_view kStockResourcePrefixes[] = {
    "closecaption_", "hl2_",     "boxrocket_",  "dmecontrols_",  "gameui_",       "mp3player_",    "valve_",
    "toolvmt_",      "toolvcdblock_", "toolshared_", "toolpet_", "toolfoundry_", "toolcommedit_", "toolactbusy_",
    "chat_",         "replay_",  "youtube_",    "itemtest_",
};
const std::string_view kEnglishFileEnd = "_english.txt";

// string_view's search skips to candidates with memchr, several times faster
// than the runtime's strstr on the many short paths of a large archive.
bool Contains(const char* text, const char* part)
{
    return std::string_view(text).find(part) != std::string_view::npos;
}

// A name ending in an archive's extension, or in one followed by a volume
// number ("pack.7z.001"); authors also name maps "de_x.zip.bsp".
bool IsArchiveName(std::string_view path)
{
    for (std::string_view extension : {".7z", ".zip", ".rar"}) {
        const size_t at = path.rfind(extension);
        if (at == std::string_view::npos)
            continue;
        const std::string_view rest = path.substr(at + extension.size());
        if (rest.empty() || (rest.size() > 1 && rest[0] == '.' &&
                             rest.find_first_not_of("0123456789", 1) == std::string_view::npos))
            return true;
    }
    return false;
}

// The entries of every standard content folder found must sit below one
// common folder (or all at the top level). Only the first entry per pattern is
// looked at, and the root found last carries over to later rows.
bool IsProperBundleLayout(const std::array<const Cor7zArchiveEntry*, kRulesWithSubFolder>& firstEntries,
                          std::string& bundleRoot)
{
    std::string commonRoot;
    bool found = false;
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

// False for a game the library does not know.
bool HasTrait(const std::string& gameName, eGAME_TRAIT trait)
{
    const SteamGame* game = FindSteamGame(gameName.c_str());
    return game && game->Has(trait);
}

// The last component of path and what stands before it.
std::pair<std::string_view, std::string_view> SplitLastComponent(std::string_view path)
{
    const size_t separator = path.rfind('\\');
    if (separator == std::string_view::npos)
        return {std::string_view(), path};
    return {path.substr(0, separator), path.substr(separator + 1)};
}

// stem: the file name without kEnglishFileEnd.
bool IsStockResourceStem(std::string_view stem)
{
    for (std::string_view prefix : kStockResourcePrefixes)
        if (EqualsIgnoringCase(stem, prefix.substr(0, prefix.size() - 1)))
            return true;
    return false;
}

enum eLOCALIZATION_FILE {
    eNOT_LOCALIZATION,
    eOWN_LOCALIZATION,
    eNAMED_AFTER_ROOT
};

// Whether entry is an English resource file of a mod's own, directly in the
// resource folder of a content root as the game reads it, and whether it is
// named after that root. Only the entry list is known here, so the mod's
// file is told by its name alone.
eLOCALIZATION_FILE LocalizationFileKind(const Cor7zArchiveEntry& entry)
{
    if (entry.GetType() != e7Z_ENTRY_FILE)
        return eNOT_LOCALIZATION;
    const auto [folder, name] = SplitLastComponent(entry.GetPath());
    const auto [contentRoot, folderName] = SplitLastComponent(folder);
    if (!EqualsIgnoringCase(folderName, "resource") || name.size() <= kEnglishFileEnd.size() ||
        !EndsWithIgnoringCase(name, kEnglishFileEnd) ||
        IsStockResourceStem(name.substr(0, name.size() - kEnglishFileEnd.size())))
        return eNOT_LOCALIZATION;
    const std::string_view rootName = SplitLastComponent(contentRoot).second;
    return !rootName.empty() && StartsWithIgnoringCase(name, rootName) ? eNAMED_AFTER_ROOT : eOWN_LOCALIZATION;
}

// Mods built on the SDK ship more files than the stock list knows: the one
// named after the mod's folder wins; else the mod's own files are the
// candidates, the first of them taken unless another holds the chapter
// titles.
class LocalizationScan {
public:
    void Take(const Cor7zArchiveEntry& entry)
    {
        if (mNamedAfterRoot)
            return;
        const eLOCALIZATION_FILE kind = LocalizationFileKind(entry);
        if (kind == eNAMED_AFTER_ROOT)
            mNamedAfterRoot = &entry;
        else if (kind == eOWN_LOCALIZATION && mOwn.size() < kMaxLocalizationCandidates)
            mOwn.push_back(&entry);
    }

    const Cor7zArchiveEntry* Picked() const
    {
        if (mNamedAfterRoot)
            return mNamedAfterRoot;
        return mOwn.empty() ? nullptr : mOwn.front();
    }

    // Empty when the names decide.
    Cor7zEntryList Candidates() const
    {
        if (mNamedAfterRoot || mOwn.size() < 2)
            return {};
        return mOwn;
    }

private:
    // Each candidate is read after extraction; a mod ships a handful.
    static constexpr size_t kMaxLocalizationCandidates = 16;

    Cor7zEntryList mOwn;
    const Cor7zArchiveEntry* mNamedAfterRoot = nullptr;
};

// What the analysis looks for in the entries, gathered in one pass: a large
// archive lists thousands of them.
class EntryScan {
public:
    void Take(const Cor7zArchiveEntry& entry)
    {
        TakeContent(entry);
        if (mMarkerFolder.Holds(entry))
            markerEntries.push_back(&entry);
        for (int row = 0; row < kRulesWithSubFolder; ++row)
            if (!firstPerRule[row] && Contains(entry.GetPath(), PlacementRules[row].pattern))
                firstPerRule[row] = &entry;
        localization.Take(entry);
    }

    // The mod type of an archive without a marker entry, from its content
    // alone: gameinfo.txt 3, liblist.gam 6 (whichever the listing shows
    // first), no entries 0, nothing but nested archives besides text files
    // 5, otherwise 4.
    int ContentModType() const
    {
        if (mFoundModType)
            return mFoundModType;
        if (!mAnyEntry)
            return eMOD_TYPE_NONE;
        return mNestedArchives == mContentFiles ? eMOD_TYPE_ARCHIVE_PACK : eMOD_TYPE_BUNDLE;
    }

    Cor7zEntryList markerEntries;
    std::array<const Cor7zArchiveEntry*, kRulesWithSubFolder> firstPerRule = {};
    LocalizationScan localization;

private:
    void TakeContent(const Cor7zArchiveEntry& entry)
    {
        mAnyEntry = true;
        if (mFoundModType || entry.GetType() != e7Z_ENTRY_FILE)
            return;
        const char* path = entry.GetPath();
        if (Contains(path, "gameinfo.txt"))
            mFoundModType = eMOD_TYPE_MOD;
        else if (Contains(path, "liblist.gam"))
            mFoundModType = eMOD_TYPE_GOLDSRC_MOD;
        else if (!EndsWithIgnoringCase(path, ".txt") && !Contains(path, "readme")) {
            ++mContentFiles;
            if (IsArchiveName(path))
                ++mNestedArchives;
        }
    }

    const DirectChildrenOf mMarkerFolder{kMarkerFolderName, false};
    bool mAnyEntry = false;
    int mFoundModType = 0;
    size_t mContentFiles = 0;
    size_t mNestedArchives = 0;
};

EntryScan ScanEntries(const Cor7zEntryList& entries)
{
    EntryScan scan;
    for (const Cor7zArchiveEntry* entry : entries)
        scan.Take(*entry);
    return scan;
}

} // namespace

CorArchiveProperties AnalyzeArchiveEntries(const Cor7zEntryList& entries, const char* fileName)
{
    const EntryScan scan = ScanEntries(entries);
    CorArchiveProperties properties;
    properties.markerEntryCount = scan.markerEntries.size();
    if (properties.markerEntryCount == 1)
        properties.markerEntry = scan.markerEntries.front();
    properties.isProperBundle = IsProperBundleLayout(scan.firstPerRule, properties.bundleRoot);
    properties.gameName = GameNameOf(fileName, properties.markerEntry);
    if (properties.markerEntry)
        properties.modType = EndsWithIgnoringCase(properties.markerEntry->GetPath(), ".mod") ? eMOD_TYPE_MOD : eMOD_TYPE_BUNDLE;
    else
        properties.modType = scan.ContentModType();
    if (const Cor7zArchiveEntry* localization = scan.localization.Picked())
        properties.localizationFileName = localization->GetFileName();
    return properties;
}

Cor7zEntryList LocalizationCandidates(const Cor7zEntryList& entries)
{
    LocalizationScan scan;
    for (const Cor7zArchiveEntry* entry : entries)
        scan.Take(*entry);
    return scan.Candidates();
}

int ModTypeOf(const CorArchiveProperties& properties)
{
    if (properties.modType == eMOD_TYPE_GOLDSRC_MOD && !HasTrait(properties.gameName, kKeepsGoldSrcMods))
        return eMOD_TYPE_BUNDLE;
    return properties.modType;
}

int InstallAsTypeOf(const CorArchiveProperties& properties)
{
    const int modType = ModTypeOf(properties);
    const bool installsAsMod = HasTrait(properties.gameName, kBundlesInstallAsMods);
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
