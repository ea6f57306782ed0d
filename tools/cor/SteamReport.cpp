// steam: what the store preferences find on this machine.
#include <string>

#include "AnsiText.h"
#include "Console.h"
#include "CorCommands.h"
#include "CorStorePrefs.h"
#include "OwnedString.h"
#include "Report.h"
#include "SteamGames.h"
#include "SteamInstallation.h"
#include "corworks.h"

namespace {

// storeprefs hands out its strings with new[].
Report StorePrefsText(char* text)
{
    return text ? Report::Text(TakeOwnedString(text)) : Report::Null();
}

Report LibrariesReport(const std::wstring& root)
{
    Report libraries = Report::List();
    for (const std::wstring& library : SteamInstallation::Libraries(root))
        libraries.Append(Report::Text(AnsiPathFromWide(library)));
    return libraries;
}

// The known games that a library holds: those with a maps folder.
Report InstalledGamesReport()
{
    Report games = Report::List();
    for (const SteamGame* game : KnownSteamGames()) {
        char* maps = GetMapsPathForGame(game->name);
        if (!maps)
            continue;
        games.Append(Report::Object()
                         .Add("name", Report::Text(game->name))
                         .Add("id", Report::Number(CorStorePrefs::GetAppIDForGame(game->name)))
                         .Add("maps_folder", Report::Text(TakeLibraryText(maps))));
    }
    return games;
}

Report UsersReport()
{
    int count = 0;
    char** names = CorStorePrefs::GetListOfUsers(&count);
    Report users = Report::List();
    for (int i = 0; i < count; ++i)
        users.Append(StorePrefsText(names[i]));
    delete[] names;
    return users;
}

} // namespace

int SteamCommand(const ParsedCommandLine& line)
{
    const std::wstring root = SteamInstallation::Root();
    if (root.empty())
        return Fail("no Steam installation found");
    ShowReport(Report::Object()
                   .Add("steam_folder", Report::Text(AnsiPathFromWide(root)))
                   .Add("steam_exe", StorePrefsText(CorStorePrefs::GetSteamExe()))
                   .Add("libraries", LibrariesReport(root))
                   .Add("games", InstalledGamesReport())
                   .Add("sourcemods_folder", StorePrefsText(CorStorePrefs::GetSourceModsFolder()))
                   .Add("users", UsersReport()),
               line.Has("json"));
    return kExitOk;
}
