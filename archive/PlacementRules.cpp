/*
 * Decides which content folder an archive entry belongs in, by the first pattern of a fixed table
 * that its path holds, and separately cuts a path in front of a named folder. The cut compares
 * whole components instead of raw text, so "maps" is not found in "mymaps".
 */
#include "PlacementRules.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "EntryPath.h"

// The order carries meaning: the first match wins, and kMapRule and kRulesWithSubFolder rely on
// the positions, so a moved or added row has to be matched there.
const PlacementRule PlacementRules[kPlacementRuleCount] = {
    {".ain", "maps\\graphs"},
    {".bsp", "maps"},
    {".vmt", "materials"},
    {".vtf", "materials"},
    {"sentences.txt", "sound"},
    {"materials.txt", "sound"},
    {".mp3", "sound"},
    {".wav", "sound"},
    {"client.dll", "cl_dlls"},
    {".mdl", "models"},
    {".spr", "sprites"},
    {".wad", nullptr},
    {"skill.cfg", nullptr},
    {".pak", nullptr},
    {"fmod.dll", nullptr},
    {"config.cfg", nullptr},
};

int MatchPlacementRule(const char* entryPath)
{
    if (!entryPath)
        return kNoPlacementRule;
    for (int row = 0; row < kPlacementRuleCount; ++row)
        if (std::strstr(entryPath, PlacementRules[row].pattern))
            return row;
    return kNoPlacementRule;
}

namespace {

struct Component {
    size_t start;
    std::string_view text;
};

// "maps\graphs" gives "maps" at 0 and "graphs" at 5. A separator at the end adds an empty last
// component. The texts are views into path, which must outlive them.
std::vector<Component> ComponentsOf(std::string_view path)
{
    std::vector<Component> components;
    for (size_t start = 0;;) {
        const size_t separator = path.find_first_of("\\/", start);
        components.push_back({start, path.substr(start, separator == std::string_view::npos ? separator : separator - start)});
        if (separator == std::string_view::npos)
            return components;
        start = separator + 1;
    }
}

// The caller makes sure that name fits into path from first on; no bounds are checked here.
bool ComponentsMatchAt(const std::vector<Component>& path, size_t first, const std::vector<Component>& name)
{
    for (size_t i = 0; i < name.size(); ++i)
        if (!EqualsIgnoringCase(path[first + i].text, name[i].text))
            return false;
    return true;
}

} // namespace

int GetPathBeforeComponent(const std::string& path, const std::string& name, std::string& out)
{
    if (path.empty() || name.empty())
        return eCOMPONENT_FOUND;
    // A name of several components ("maps\graphs") matches them in a row.
    const std::vector<Component> pathComponents = ComponentsOf(path);
    const std::vector<Component> nameComponents = ComponentsOf(name);
    // Tried from the end, so the last match wins: "a\maps\b\maps\c" cut at "maps" gives
    // "a\maps\b".
    for (size_t first = pathComponents.size(); first-- > 0;) {
        if (first + nameComponents.size() > pathComponents.size() || !ComponentsMatchAt(pathComponents, first, nameComponents))
            continue;
        // The -1 drops the separator before the match; a match at the first component has none,
        // and 0 - 1 would wrap around.
        if (first > 0)
            out = path.substr(0, pathComponents[first].start - 1);
        return eCOMPONENT_FOUND;
    }
    return eCOMPONENT_MISSING;
}
