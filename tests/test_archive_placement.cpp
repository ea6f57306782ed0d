/*
 * Checks two path helpers against tables of cases: MatchPlacementRule, which turns a path into the
 * number of a rule row, and GetPathBeforeComponent, which gives the part of a path before a named
 * component. Each table row becomes one test through a parameterised fixture, and ParamName makes
 * the test's name from its index and text. The cases share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlacementRules.h"
#include "TestText.h"

namespace {

struct RuleCase {
    const char* path;
    int row;
};

class PlacementRuleMatch : public testing::TestWithParam<RuleCase> {};

// Row order matters: "x.bsp.ain" holds ".bsp" as well, yet expects row 0 and not the row 1 of
// "coolmap.bsp". Matching heeds case, so "MAPS\X.BSP" finds no row, and a null path gives
// kNoPlacementRule.
TEST_P(PlacementRuleMatch, FirstRowWhosePatternOccursWins)
{
    EXPECT_EQ(GetParam().row, MatchPlacementRule(GetParam().path));
}

INSTANTIATE_TEST_SUITE_P(Paths, PlacementRuleMatch,
                         testing::Values(RuleCase{"maps\\graphs\\coolmap.ain", 0}, RuleCase{"x.bsp.ain", 0},
                                         RuleCase{"coolmap.bsp", 1}, RuleCase{"a\\b.vtf", 3},
                                         RuleCase{"sound\\sentences.txt", 4}, RuleCase{"cl_dlls\\client.dll", 8},
                                         RuleCase{"halflife.wad", 11}, RuleCase{"cfg\\autoconfig.cfg", 15},
                                         RuleCase{"readme.txt", kNoPlacementRule},
                                         RuleCase{"MAPS\\X.BSP", kNoPlacementRule},
                                         RuleCase{nullptr, kNoPlacementRule}),
                         [](const testing::TestParamInfo<RuleCase>& param) {
                             return ParamName(param.index, param.param.path);
                         });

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
    // The marker tells an untouched out from one set to an empty text: "\maps" sets it to "",
    // while "maps\x.bsp" is found with nothing before it and leaves the marker.
    std::string out = "<kept>";
    EXPECT_EQ(c.result, GetPathBeforeComponent(c.path, c.name, out));
    EXPECT_EQ(c.out, out);
}

// The last match counts: "a\maps\b\maps\x.bsp" gives "a\maps\b". A name of two components must
// match two neighbours, so "a\maps\b\graphs\x.ain" has no "maps\graphs".
INSTANTIATE_TEST_SUITE_P(
    Paths, PathBeforeComponent,
    testing::Values(ComponentCase{"a\\maps\\b\\maps\\x.bsp", "maps", eCOMPONENT_FOUND, "a\\maps\\b"},
                    ComponentCase{"maps\\x.bsp", "maps", eCOMPONENT_FOUND, "<kept>"},
                    ComponentCase{"x\\y.bsp", "maps", eCOMPONENT_MISSING, "<kept>"},
                    ComponentCase{"Mod\\Maps\\x.bsp", "maps", eCOMPONENT_FOUND, "Mod"},
                    ComponentCase{"mod/maps/x.bsp", "MAPS", eCOMPONENT_FOUND, "mod"},
                    ComponentCase{"maps\\graphs\\x.ain", "maps\\graphs", eCOMPONENT_FOUND, "<kept>"},
                    ComponentCase{"pack\\maps\\graphs\\x.ain", "maps\\graphs", eCOMPONENT_FOUND, "pack"},
                    ComponentCase{"a\\maps\\b\\graphs\\x.ain", "maps\\graphs", eCOMPONENT_MISSING, "<kept>"},
                    ComponentCase{"maps\\graphs", "maps\\graphs\\more", eCOMPONENT_MISSING, "<kept>"},
                    ComponentCase{"\\maps", "maps", eCOMPONENT_FOUND, ""},
                    ComponentCase{"\\x", "maps", eCOMPONENT_MISSING, "<kept>"},
                    ComponentCase{"", "maps", eCOMPONENT_FOUND, "<kept>"},
                    ComponentCase{"maps\\x", "", eCOMPONENT_FOUND, "<kept>"}),
    [](const testing::TestParamInfo<ComponentCase>& param) {
        return ParamName(param.index, std::string(param.param.path) + "_" + param.param.name);
    });

} // namespace
