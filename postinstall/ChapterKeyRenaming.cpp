// Renaming each chapter key at its first occurrence, one after the other, is
// a search from the start of the text per key: quadratic for a file with many
// chapters. Every occurrence of the key of chapter n holds the chapter token
// "_chapter<n>_title" at a fixed offset, so one scan of the text for those
// tokens gives each key its few candidate places. Each rename changes the
// text only locally; where a change could move a later key's first
// occurrence (the key overlaps an earlier rename, or a rename forms a new
// chapter token of a later chapter), the renames are done one by one
// instead, which gives the same result.
#include "ChapterKeyRenaming.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>

#include "CorFSMBase.h"

namespace {

std::string Lowered(const std::string& text)
{
    return CorFSMBase<std::string, char>::ToLower(text);
}

std::string ChapterToken(uint64_t chapter)
{
    return "_chapter" + std::to_string(chapter) + "_title";
}

// "_chapter", up to 20 digits, "_title": a chapter token of any 64-bit number.
constexpr size_t kMaxTokenLength = 8 + 20 + 6;
constexpr size_t kMaxDigits = 19;

bool HasLoweredAt(const std::string& text, size_t at, const char* lowered, size_t length)
{
    if (at + length > text.size())
        return false;
    for (size_t i = 0; i < length; ++i) {
        char character = text[at + i];
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
        if (character != lowered[i])
            return false;
    }
    return true;
}

// Calls found(at, length, chapter) for every chapter token in the text, in
// order. Numbers with a leading zero are no token of any chapter.
template <typename Found>
void ForEachChapterToken(const std::string& text, Found found)
{
    for (size_t at = text.find('_'); at != std::string::npos; at = text.find('_', at + 1)) {
        if (!HasLoweredAt(text, at, "_chapter", 8))
            continue;
        const size_t digits = at + 8;
        size_t end = digits;
        uint64_t chapter = 0;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - digits < kMaxDigits)
            chapter = chapter * 10 + static_cast<uint64_t>(text[end++] - '0');
        if (end == digits || text[digits] == '0' || !HasLoweredAt(text, end, "_title", 6))
            continue;
        found(at, end + 6 - at, chapter);
    }
}

std::string RenameOneByOne(std::string text, const std::vector<ChapterKeyRename>& renames)
{
    for (const ChapterKeyRename& rename : renames) {
        const size_t at = text.find(rename.key);
        if (at != std::string::npos)
            text.replace(at, rename.key.size(), rename.newKey);
    }
    return text;
}

// The renames as replacements of ranges of the original text, found through
// the chapter tokens.
class IndexedRenaming {
public:
    IndexedRenaming(const std::string& text, const std::vector<ChapterKeyRename>& renames)
        : mText(text), mRenames(renames), mTokenPlaces(renames.size() + 1)
    {
        ForEachChapterToken(text, [this](size_t at, size_t, uint64_t chapter) {
            if (chapter >= 1 && chapter <= mRenames.size())
                mTokenPlaces[chapter].push_back(at);
        });
    }

    // False when the renames could interact in a way not followed here.
    bool Run()
    {
        for (size_t chapter = 1; chapter <= mRenames.size(); ++chapter)
            if (!RenameFirst(chapter))
                return false;
        return true;
    }

    std::string Result() const { return CurrentText(0, mText.size()); }

private:
    struct Replacement {
        size_t end;
        const std::string* newText;
    };

    bool RenameFirst(size_t chapter)
    {
        const ChapterKeyRename& rename = mRenames[chapter - 1];
        const std::string& key = rename.key;
        const size_t offset = Lowered(key).find(ChapterToken(chapter));
        if (offset == std::string::npos)
            return false;
        for (size_t tokenAt : mTokenPlaces[chapter]) {
            const size_t end = tokenAt + (key.size() - offset);
            const size_t begin = tokenAt >= offset ? tokenAt - offset : 0;
            if (IsReplacedWithin(begin, end))
                return false;
            if (tokenAt < offset || end > mText.size() || mText.compare(begin, key.size(), key) != 0)
                continue;
            if (FormsLaterToken(begin, end, rename.newKey, chapter))
                return false;
            mReplacements[begin] = {end, &rename.newKey};
            return true;
        }
        return true;
    }

    bool IsReplacedWithin(size_t begin, size_t end) const
    {
        auto after = mReplacements.lower_bound(end);
        return after != mReplacements.begin() && std::prev(after)->second.end > begin;
    }

    // Whether newText in place of [begin, end) would hold part of a chapter
    // token of a chapter still to come.
    bool FormsLaterToken(size_t begin, size_t end, const std::string& newText, size_t chapter) const
    {
        const std::string before = CurrentText(begin >= kMaxTokenLength ? begin - kMaxTokenLength : 0, begin);
        const std::string around =
            before + newText + CurrentText(end, std::min(end + kMaxTokenLength, mText.size()));
        bool forms = false;
        ForEachChapterToken(around, [&](size_t at, size_t length, uint64_t found) {
            if (found > chapter && found <= mRenames.size() && at < before.size() + newText.size() &&
                at + length > before.size())
                forms = true;
        });
        return forms;
    }

    // The text of the original range [begin, end) as the replacements made
    // so far change it; a replacement reaching into the range counts whole.
    std::string CurrentText(size_t begin, size_t end) const
    {
        std::string current;
        auto next = mReplacements.upper_bound(begin);
        if (next != mReplacements.begin() && std::prev(next)->second.end > begin)
            --next;
        size_t at = begin;
        while (at < end) {
            if (next != mReplacements.end() && next->first < end) {
                if (next->first > at)
                    current.append(mText, at, next->first - at);
                current += *next->second.newText;
                at = next->second.end;
                ++next;
            } else {
                current.append(mText, at, end - at);
                at = end;
            }
        }
        return current;
    }

    const std::string& mText;
    const std::vector<ChapterKeyRename>& mRenames;
    // By chapter number: where the original text holds its token.
    std::vector<std::vector<size_t>> mTokenPlaces;
    // By start in the original text, not overlapping.
    std::map<size_t, Replacement> mReplacements;
};

} // namespace

std::string RenamedChapterKey(const std::string& key, const std::string& filePart)
{
    size_t at = key.find("_Chapter");
    if (at == std::string::npos)
        at = key.find("_chapter");
    if (at == std::string::npos)
        at = Lowered(key).find("_chapter");
    return filePart + (at == std::string::npos ? key : key.substr(at));
}

bool RenameThroughChapterTokens(const std::string& text, const std::vector<ChapterKeyRename>& renames,
                                std::string& renamed)
{
    IndexedRenaming renaming(text, renames);
    if (!renaming.Run())
        return false;
    renamed = renaming.Result();
    return true;
}

std::string RenameFirstOccurrences(const std::string& text, const std::vector<ChapterKeyRename>& renames)
{
    std::string renamed;
    return RenameThroughChapterTokens(text, renames, renamed) ? renamed : RenameOneByOne(text, renames);
}

std::string RenameChapterTitleKeys(const std::string& text, const CorChapterTitleUpgradeFSM::TitleList& titles,
                                   const std::string& filePart)
{
    std::vector<ChapterKeyRename> renames;
    for (const auto& title : titles)
        renames.push_back({title.first, RenamedChapterKey(title.first, filePart)});
    return RenameFirstOccurrences(text, renames);
}
