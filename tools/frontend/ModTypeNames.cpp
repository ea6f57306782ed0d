/*
 * Looks the number up in a fixed table after checking both ends of its range.
 */
#include "ModTypeNames.h"

#include "corworks.h"

std::string ModTypeName(long long modType)
{
    // The enum's value is the index, so the order here must match it.
    static const char* const kNames[COR_MOD_TYPE_COUNT] = {"nothing recognised", "map",    "map pack",
                                                           "mod",                "bundle", "pack of archives",
                                                           "GoldSrc mod"};
    return modType >= 0 && modType < COR_MOD_TYPE_COUNT ? kNames[modType] : "unknown";
}
