// The analysis and classification of an archive from its entries. Input: the
// archive's file name on the first line, then one entry path per line; a
// leading '+' makes the entry a folder.
#include <algorithm>
#include <memory>
#include <vector>

#include "ArchiveAnalysis.h"
#include "EntryList.h"
#include "FuzzInput.h"
#include "MarkerNames.h"

namespace {

// The returned pointers own the entries. "+a\n\nb" gives the folder "a", a file with an empty path
// and the file "b"; a final line feed adds no entry.
std::vector<std::unique_ptr<Cor7zArchiveEntry>> EntriesOf(const std::string& text)
{
    std::vector<std::unique_ptr<Cor7zArchiveEntry>> entries;
    for (size_t start = 0; start < text.size();) {
        // Without a further line feed, find gives npos and min cuts it to the text's size, so the
        // last line ends there and start moves past the end, which stops the loop.
        const size_t lineBreak = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, lineBreak - start);
        const bool isFolder = !line.empty() && line[0] == '+';
        entries.push_back(std::make_unique<Cor7zArchiveEntry>(line.c_str() + (isFolder ? 1 : 0),
                                                              isFolder ? e7Z_ENTRY_FOLDER : e7Z_ENTRY_FILE));
        start = lineBreak + 1;
    }
    return entries;
}

bool IsModType(int type)
{
    return type >= eMOD_TYPE_NONE && type <= eMOD_TYPE_GOLDSRC_MOD;
}

// The comparison is exact, case included. An empty prefix matches the first entry, so the caller
// tests for an empty bundle root itself.
bool SomePathStartsWith(const Cor7zEntryList& entries, const std::string& prefix)
{
    for (const Cor7zArchiveEntry* entry : entries)
        if (std::string(entry->GetPath()).compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

bool SomeFileIsNamed(const Cor7zEntryList& entries, const std::string& name)
{
    for (const Cor7zArchiveEntry* entry : entries)
        if (entry->GetFileName() == name)
            return true;
    return false;
}

// Compares addresses, not paths: two equal input lines make two entries, and a copy of an entry
// would not count as held.
bool Holds(const Cor7zEntryList& entries, const Cor7zArchiveEntry* wanted)
{
    for (const Cor7zArchiveEntry* entry : entries)
        if (entry == wanted)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string rest;
    // Input without a line feed is all file name, so the analysis then runs on an empty entry
    // list.
    const std::string fileName = TakeFirstLine(InputText(data, size), rest);
    // Must live until the end of the function: the entry list, the marker entry and the candidates
    // are plain pointers into it.
    const auto owned = EntriesOf(rest);
    Cor7zEntryList entries;
    for (const auto& entry : owned)
        entries.push_back(entry.get());

    const CorArchiveProperties properties = AnalyzeArchiveEntries(entries, fileName.c_str());
    FUZZ_CHECK(IsModType(properties.modType));
    FUZZ_CHECK(IsModType(ModTypeOf(properties)));
    FUZZ_CHECK(IsModType(InstallAsTypeOf(properties)));
    FUZZ_CHECK(IsModType(ArchiveTypeOf(properties)));
    FUZZ_CHECK(properties.markerEntryCount <= entries.size());
    // A marker entry may be set only when exactly one was counted; with none or several it has to
    // be null. A null one passes with any count.
    FUZZ_CHECK(!properties.markerEntry || (properties.markerEntryCount == 1 && Holds(entries, properties.markerEntry)));
    FUZZ_CHECK(properties.localizationFileName.empty() || SomeFileIsNamed(entries, properties.localizationFileName));
    // Candidates are left only for a choice, the analysis' pick among them.
    const Cor7zEntryList candidates = LocalizationCandidates(entries);
    // A single candidate fails here, since one file leaves nothing to choose. With two or more,
    // the first must bear the name the analysis picked.
    FUZZ_CHECK(candidates.empty() ||
               (candidates.size() > 1 && candidates.front()->GetFileName() == properties.localizationFileName));
    for (const Cor7zArchiveEntry* candidate : candidates)
        FUZZ_CHECK(Holds(entries, candidate) && candidate->GetType() == e7Z_ENTRY_FILE);
    FUZZ_CHECK(properties.bundleRoot.empty() || SomePathStartsWith(entries, properties.bundleRoot));

    // The structured installer places what lies directly in the bundle root.
    if (properties.isProperBundle && !properties.bundleRoot.empty()) {
        for (const Cor7zArchiveEntry* child : EntriesUnderPath(entries, properties.bundleRoot.c_str(), false)) {
            FUZZ_CHECK(Holds(entries, child));
            FUZZ_CHECK(std::string(child->GetPath()).compare(0, properties.bundleRoot.size(), properties.bundleRoot) == 0);
        }
    }
    // The marker lookup reads installed marker paths the same way.
    for (const Cor7zArchiveEntry* entry : entries) {
        // Fresh for each entry, so no name carries over from the path before; only the returned
        // type is checked.
        std::string gameName;
        FUZZ_CHECK(IsModType(ModTypeFromMarkerPath(entry->GetPath(), gameName)));
    }
    return 0;
}
