#pragma once

#include <string>

// Which kind of game file belongs in which standard content folder. A row
// matches an entry path when its pattern occurs anywhere in it; entry paths
// and patterns are lower case.
struct PlacementRule {
    const char* pattern;
    const char* subFolder; // null: the content root itself
};

constexpr int kPlacementRuleCount = 16;
// Rows 0 to 10 have a sub-folder; row 1 ("maps") is the map rule.
constexpr int kRulesWithSubFolder = 11;
constexpr int kMapRule = 1;
extern const PlacementRule PlacementRules[kPlacementRuleCount];

// The first row whose pattern occurs in entryPath, or -1 (also for null).
int MatchPlacementRule(const char* entryPath);

// Finds the last component of path equal to name (ASCII case ignored) and
// stores what stands before its separator in out. 0 when found (out stays as
// it was when the match is the first component, or when path or name is
// empty), -1 when no component equals name.
int GetPathBeforeComponent(const std::string& path, const std::string& name, std::string& out);
