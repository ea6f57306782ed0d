// What the second family tells about Steam: users, games, libraries,
// file-name prefixes and the sourcemods folder.
#include <memory>
#include <string>
#include <vector>

#include "CorList.h"
#include "CorStorePrefs.h"
#include "ExportCall.h"
#include "GameTable.h"
#include "MarkerNames.h"
#include "OwnedString.h"
#include "PathText.h"
#include "SteamUsers.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// An empty folder text counts as no Steam. The lists of users and libraries ask this first; those
// of games and prefixes do not, and so can answer without Steam.
bool HasSteam()
{
    return !TakeOwnedString(CorStorePrefs::GetSteamFolder()).empty();
}

// Hands the list out; the caller's pointer stays null until it is whole.
int HandOut(std::unique_ptr<CorList> list, CorList** out)
{
    *out = list.release();
    // release() gives up ownership, so from here on the caller holds the list.
    return COR_OK;
}

// Six columns: name, app id, engine, the folder that holds the maps folder, the maps folder, and 1
// or 0. A game without a maps folder keeps its row, with 0 at the end.
void AddGameRow(CorList& list, const SteamGame& game)
{
    const std::string mapsFolder = TakeOwnedString(GetMapsPathForGame(game.name));
    list.AddRow();
    list.AddText(Utf8Text::OfAscii(game.name));
    list.AddNumber(game.appId);
    // Any engine other than eENGINE_SOURCE is written as "goldsrc", so a third engine would need a
    // case of its own.
    list.AddText(Utf8Text::OfAscii(game.engine == eENGINE_SOURCE ? "source" : "goldsrc"));
    list.AddText(AnsiToUtf8(AnsiText(FolderPartOf(mapsFolder.c_str()))));
    list.AddText(AnsiToUtf8(AnsiText(mapsFolder)));
    list.AddNumber(mapsFolder.empty() ? 0 : 1);
}

} // namespace

// Two columns: the user's name, and 1 for the default user or 0 for others.
int CorGetSteamUsers(CorList** users)
{
    return GuardedCall([&]() -> int {
        if (!users)
            return COR_MISSING_ARGUMENT;
        *users = nullptr;
        if (!HasSteam())
            return COR_NO_STEAM;
        const std::vector<std::string> names = SteamUserNames();
        const std::string chosen = DefaultSteamUser();
        std::unique_ptr<CorList> list(new CorList);
        for (const std::string& name : names) {
            list->AddRow();
            list->AddText(AnsiToUtf8(AnsiText(name)));
            // An exact comparison: if the default user is not among the names, every row has 0.
            list->AddNumber(name == chosen ? 1 : 0);
        }
        return HandOut(std::move(list), users);
    });
}

// Lists the whole table of known games, not just the installed ones; the last column is what tells
// them apart by their maps folder.
int CorGetGames(CorList** games)
{
    return GuardedCall([&]() -> int {
        if (!games)
            return COR_MISSING_ARGUMENT;
        *games = nullptr;
        std::unique_ptr<CorList> list(new CorList);
        for (const SteamGame& game : KnownSteamGames())
            AddGameRow(*list, game);
        return HandOut(std::move(list), games);
    });
}

int CorGetLibraries(CorList** libraries)
{
    return GuardedCall([&]() -> int {
        if (!libraries)
            return COR_MISSING_ARGUMENT;
        *libraries = nullptr;
        if (!HasSteam())
            return COR_NO_STEAM;
        int count = 0;
        // The array and each string in it are allocated separately, and both belong to this
        // function afterwards.
        char** folders = CorStorePrefs::GetLibraryFolders(&count);
        std::vector<std::string> paths;
        // A null array is taken as no libraries, whatever count says. TakeOwnedString takes over
        // each string, so folders[i] must not be used after this.
        for (int i = 0; folders && i < count; ++i)
            paths.push_back(TakeOwnedString(folders[i]));
        // The strings are already taken over, so only the array is left to free; delete[] accepts
        // null.
        delete[] folders;
        std::unique_ptr<CorList> list(new CorList);
        for (const std::string& path : paths) {
            list->AddRow();
            list->AddText(AnsiToUtf8(AnsiText(path)));
        }
        return HandOut(std::move(list), libraries);
    });
}

// Rows keep the order of PrefixesInMatchOrder and must not be sorted here. A game with several
// prefixes has a row for each.
int CorGetPrefixes(CorList** prefixes)
{
    return GuardedCall([&]() -> int {
        if (!prefixes)
            return COR_MISSING_ARGUMENT;
        *prefixes = nullptr;
        std::unique_ptr<CorList> list(new CorList);
        for (const PrefixOfGame& entry : PrefixesInMatchOrder()) {
            list->AddRow();
            list->AddText(Utf8Text::OfAscii(entry.prefix->text));
            list->AddText(Utf8Text::OfAscii(entry.game));
        }
        return HandOut(std::move(list), prefixes);
    });
}

namespace {

// Hands out one path that storeprefs finds (read: one of its getters).
int HandOutSteamPath(char* (*read)(), char** path)
{
    // The getter is passed uncalled, so that it runs inside GuardedCall like the rest of the work.
    return GuardedCall([&]() -> int {
        if (!path)
            return COR_MISSING_ARGUMENT;
        *path = nullptr;
        const std::string found = TakeOwnedString(read());
        // An empty path means COR_NO_STEAM for each of the three getters, and *path then stays
        // null.
        if (found.empty())
            return COR_NO_STEAM;
        *path = NewStringCopy(AnsiToUtf8(AnsiText(found)).Text());
        return COR_OK;
    });
}

} // namespace

// COR_NO_STEAM here means that no sourcemods folder was found, which need not mean that
// CorGetSteamFolder fails too.
int CorGetSourceModsFolder(char** folder)
{
    return HandOutSteamPath(CorStorePrefs::GetSourceModsFolder, folder);
}

// The string is a new copy that passes to the caller, as with the other two paths.
int CorGetSteamFolder(char** folder)
{
    return HandOutSteamPath(CorStorePrefs::GetSteamFolder, folder);
}

// Asks for the program itself, so its answer is independent of the folder that HasSteam looks at.
int CorGetSteamExe(char** program)
{
    return HandOutSteamPath(CorStorePrefs::GetSteamExe, program);
}
