#pragma once

#include <string>
#include <vector>

// The user names Steam lists, in its order; none without Steam.
std::vector<std::string> SteamUserNames();

// The user Steam would pick when none is named: the first one it lists; ""
// when it lists none.
std::string DefaultSteamUser();
