/*
 * Checks two path helpers with tables of cases, each row becoming one test. MatchPlacementRule
 * turns a path into the number of the first rule whose pattern occurs in it, or -1.
 * GetPathBeforeComponent cuts a path before a named component; its return value and output string
 * are checked separately, because a result of 0 does not always change the string.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlacementRules.h"

namespace {

struct RuleCase {
    const char* path;
    int row;
};

class PlacementRuleMatch : public testing::TestWithParam<RuleCase> {};

TEST_P(PlacementRuleMatch, FirstRowWhosePatternOccursWins)
{
    EXPECT_EQ(GetParam().row, MatchPlacementRule(GetParam().path));
}

// x.bsp.ain holds the endings seen in rows 0 and 1, and the lower row wins. MAPS\X.BSP gives -1
// where coolmap.bsp gives 1, so case counts.
INSTANTIATE_TEST_SUITE_P(Paths, PlacementRuleMatch,
                         testing::Values(RuleCase{"maps\\graphs\\coolmap.ain", 0}, RuleCase{"x.bsp.ain", 0},
                                         RuleCase{"coolmap.bsp", 1}, RuleCase{"a\\b.vtf", 3},
                                         RuleCase{"sound\\sentences.txt", 4}, RuleCase{"cl_dlls\\client.dll", 8},
                                         RuleCase{"halflife.wad", 11}, RuleCase{"cfg\\autoconfig.cfg", 15},
                                         RuleCase{"readme.txt", -1}, RuleCase{"MAPS\\X.BSP", -1},
                                         RuleCase{nullptr, -1}));

struct ComponentCase {
    const char* path;
    const char* name;
    int result;
    const char* out; // "<kept>" when out keeps its previous value
};

class PathBeforeComponent : public testing::TestWithParam<ComponentCase> {};

TEST_P(PathBeforeComponent, GivesWhatStandsBeforeTheLastMatchingComponent)
{
    const ComponentCase& c = GetParam();
    std::string out = "<kept>";
    EXPECT_EQ(c.result, GetPathBeforeComponent(c.path, c.name, out));
    EXPECT_EQ(c.out, out);
}

// The last maps wins, hence a\maps\b. With maps at the very start, 0 is returned and out stays as
// it was, whereas \maps has an empty part before its separator and clears out. A name with a
// separator inside matches no component.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathBeforeComponent,
    testing::Values(ComponentCase{"a\\maps\\b\\maps\\x.bsp", "maps", 0, "a\\maps\\b"},
                    ComponentCase{"maps\\x.bsp", "maps", 0, "<kept>"}, ComponentCase{"x\\y.bsp", "maps", -1, "<kept>"},
                    ComponentCase{"Mod\\Maps\\x.bsp", "maps", 0, "Mod"}, ComponentCase{"mod/maps/x.bsp", "MAPS", 0, "mod"},
                    ComponentCase{"maps\\graphs\\x.ain", "maps\\graphs", -1, "<kept>"},
                    ComponentCase{"\\maps", "maps", 0, ""}, ComponentCase{"\\x", "maps", -1, "<kept>"},
                    ComponentCase{"", "maps", 0, "<kept>"}, ComponentCase{"maps\\x", "", 0, "<kept>"}));

} // namespace
