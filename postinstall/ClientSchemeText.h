#pragma once

#include <string>

// The colours and fonts of a generated mod's menus and HUD, as
// resource\ClientScheme.res holds them.
const std::string& ClientSchemeText();
