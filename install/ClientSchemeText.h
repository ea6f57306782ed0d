#pragma once

#include <string>

// The client scheme written into generated mod folders as
// resource\ClientScheme.res: colours and fonts for the mod's menus and HUD, in the
// engine's key-value resource syntax, one key or brace per line, each line
// ended by "\n".
const std::string& ClientSchemeText();
