// Which recorded paths uninstalling may remove: only what lies below the
// sourcemods folder or a game's folder, named by names a file can carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemovablePath.h"

namespace {

const std::vector<std::string> kRoots = {"C:\\Steam\\steamapps\\sourcemods\\", "D:\\Lib\\steamapps\\common\\Half-Life 2",
                                         "\\\\server\\games", "relative\\root", "E:\\"};

TEST(RemovablePath, OnlyNamesBelowARoot)
{
    struct Case {
        const char* path;
        bool removable;
    };
    const Case cases[] = {
        {"C:\\Steam\\steamapps\\sourcemods\\hl2-mod.7z", true},
        {"D:\\Lib\\steamapps\\common\\Half-Life 2\\hl2\\maps\\dm_x.bsp", true},
        {"c:/steam/STEAMAPPS/sourcemods/hl2-mod.7z/maps", true},
        {"\\\\server\\games\\mod", true},
        // The roots themselves, their parents and their neighbours.
        {"C:\\Steam\\steamapps\\sourcemods", false},
        {"C:\\Steam\\steamapps\\sourcemods\\", false},
        {"D:\\Lib\\steamapps\\common", false},
        {"C:\\Steam\\steamapps\\sourcemods2\\mod", false},
        {"D:\\Lib\\steamapps\\common\\Half-Life 2 Deathmatch\\x", false},
        // Names that lead back up or stand for several files.
        {"C:\\Steam\\steamapps\\sourcemods\\..", false},
        {"C:\\Steam\\steamapps\\sourcemods\\mod\\..\\..", false},
        {"C:\\Steam\\steamapps\\sourcemods\\mod\\.", false},
        {"C:\\Steam\\steamapps\\sourcemods\\...", false},
        {"C:\\Steam\\steamapps\\sourcemods\\mod. ", false},
        {"C:\\Steam\\steamapps\\sourcemods\\\\mod", false},
        {"C:\\Steam\\steamapps\\sourcemods\\*", false},
        {"C:\\Steam\\steamapps\\sourcemods\\m?d", false},
        {"C:\\Steam\\steamapps\\sourcemods\\mod:stream", false},
        {"C:\\Steam\\steamapps\\sourcemods\\a<b", false},
        {"C:\\Steam\\steamapps\\sourcemods\\a\"b", false},
        // Relative paths, which cmd would take from the caller's folder, and
        // roots that are no absolute folder of their own.
        {"", false},
        {"3", false},
        {".", false},
        {"maps\\dm_x.bsp", false},
        {"\\Steam\\steamapps\\sourcemods\\mod", false},
        {"relative\\root\\mod", false},
        {"E:\\mod", false},
        {"C:\\", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.removable, IsRemovableBelow(c.path, kRoots)) << c.path;
    EXPECT_FALSE(IsRemovableBelow("C:\\Steam\\steamapps\\sourcemods\\mod", {}));
    EXPECT_FALSE(IsRemovableBelow("C:\\mod", {""}));
}

} // namespace
