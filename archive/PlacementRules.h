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

constexpr int kNoPlacementRule = -1;

// The first row whose pattern occurs in entryPath, or kNoPlacementRule.
int MatchPlacementRule(const char* entryPath);

enum ePATH_COMPONENT_RESULT {
    eCOMPONENT_FOUND = 0,
    eCOMPONENT_MISSING = -1
};

// Stores in out what stands before the last component of path equal to name
// (ASCII case ignored); a name of several components ("maps\\graphs") is
// found where those components stand in a row. out is left alone when the
// match begins with the first component, and when path or name is empty,
// which also counts as found.
int GetPathBeforeComponent(const std::string& path, const std::string& name, std::string& out);
