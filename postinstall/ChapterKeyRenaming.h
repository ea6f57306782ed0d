#pragma once

#include <string>
#include <vector>

struct ChapterKeyRename {
    std::string key;
    std::string newKey;
};

// The file part followed by the key from its first "_Chapter" on; without
// one, from its first "_chapter"; without that either, from the first
// "_chapter" in any letter case.
std::string RenamedChapterKey(const std::string& key, const std::string& filePart);

// Applies the renames in order, each to the first occurrence (exact case) of
// its key in the text as the earlier renames left it; a key that no longer
// occurs changes nothing. renames[i].key holds "_chapter<i + 1>_title" in
// some letter case, as the collected chapter keys do.
std::string RenameFirstOccurrences(const std::string& text, const std::vector<ChapterKeyRename>& renames);
