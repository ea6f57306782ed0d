#pragma once

#include <string>

#include "PlayerModel.h"

// What the window remembers between starts for the Windows user: where it
// was and how large, the Steam user last shown and the lists' sort orders.
// Kept as lines of "key=value"; a line that does not read leaves its
// setting at the default, so an old or damaged file costs only that.
struct WindowSettings {
    bool placed = false; // false: no place remembered (the first start)
    int left = 0, top = 0, width = 0, height = 0;
    bool maximized = false;
    std::string user;
    SortOrder installations;
    SortOrder maps;

    std::string Text() const;
    static WindowSettings FromText(const std::string& text);
};
