#pragma once

#include <string>
#include <vector>

#include "CorChapterTitleUpgradeFSM.h"

struct ChapterKeyRename {
    std::string key;
    std::string newKey;
};

// filePart followed by the key from its "_chapter" on; the exact spellings
// "_Chapter" and then "_chapter" take precedence over other letter cases.
std::string RenamedChapterKey(const std::string& key, const std::string& filePart);

// Each rename, in order, replaces the first exact occurrence of its key in the
// text as the earlier ones left it. renames[i].key must hold
// "_chapter<i + 1>_title" in some letter case, as collected keys do.
std::string RenameFirstOccurrences(const std::string& text, const std::vector<ChapterKeyRename>& renames);
// The same renames found through one scan of the text for chapter tokens;
// false, with renamed untouched, where renames could interact in a way that
// the scan does not follow (RenameFirstOccurrences renames one by one then).
bool RenameThroughChapterTokens(const std::string& text, const std::vector<ChapterKeyRename>& renames,
                                std::string& renamed);

// The text with the key of every collected title renamed (RenamedChapterKey)
// at its first occurrence, chapter after chapter.
std::string RenameChapterTitleKeys(const std::string& text, const CorChapterTitleUpgradeFSM::TitleList& titles,
                                   const std::string& filePart);
