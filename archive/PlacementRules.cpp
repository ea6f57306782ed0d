/*
 * Holds the table that assigns game files to content folders, looks entry paths up in it, and cuts
 * a path before a named component. The lookup returns a row index, so moving rows also changes
 * what the header's row constants refer to.
 */
#include "PlacementRules.h"

#include <cstring>

#include "EntryPath.h"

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
    // Plain substring search, so the lowest row wins when several patterns occur in one path.
    for (int row = 0; row < kPlacementRuleCount; ++row)
        if (std::strstr(entryPath, PlacementRules[row].pattern))
            return row;
    return kNoPlacementRule;
}

int GetPathBeforeComponent(const std::string& path, const std::string& name, std::string& out)
{
    if (path.empty() || name.empty())
        return kComponentFound;
    size_t end = path.size();
    for (;;) {
        // Searching from end - 1 steps past the separator found last time; from end it would be
        // found again without end. For "C:\games\hl2\maps" and "hl2", the second pass compares
        // characters 9 to 11 and out becomes "C:\games".
        const size_t separator = end == 0 ? std::string::npos : path.find_last_of("\\/", end - 1);
        const size_t componentStart = separator == std::string::npos ? 0 : separator + 1;
        if (EqualsIgnoringCase(std::string_view(path).substr(componentStart, end - componentStart), name)) {
            if (separator != std::string::npos)
                out = path.substr(0, separator);
            return kComponentFound;
        }
        if (separator == std::string::npos)
            return kComponentMissing;
        end = separator;
    }
}
