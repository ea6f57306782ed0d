#pragma once

#include <string>

// The words for a number of enum eCOR_MOD_TYPE: "map", "map pack", "mod",
// "bundle", ...; "nothing recognised" for eMOD_TYPE_NONE and "unknown" for a
// number the library added later.
std::string ModTypeName(long long modType);
