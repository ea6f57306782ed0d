// steam: what the store preferences find on this machine.
#include <string>
#include <vector>

#include "Console.h"
#include "CorCommands.h"
#include "CorStorePrefs.h"
#include "OwnedString.h"
#include "Report.h"
#include "corworks.h"

namespace {

// storeprefs hands out its strings with new[].
Report StorePrefsText(char* text)
{
    return text ? Report::Text(TakeOwnedString(text)) : Report::Null();
}

Report LibrariesReport()
{
    int count = 0;
    char** folders = CorStorePrefs::GetLibraryFolders(&count);
    return Report::TextList(TakeStorePrefsList(folders, count));
}

// The known games that a library holds: those with a maps folder.
Report InstalledGamesReport()
{
    Report games = Report::List();
    int count = 0;
    char** names = CorStorePrefs::GetKnownGames(&count);
    for (const std::string& game : TakeStorePrefsList(names, count)) {
        char* maps = GetMapsPathForGame(game.c_str());
        if (!maps)
            continue;
        games.Append(Report::Object()
                         .Add("name", Report::Text(game))
                         .Add("id", Report::Number(CorStorePrefs::GetAppIDForGame(game.c_str())))
                         .Add("maps_folder", Report::Text(TakeLibraryText(maps))));
    }
    return games;
}

Report UsersReport()
{
    int count = 0;
    char** names = CorStorePrefs::GetListOfUsers(&count);
    return Report::TextList(TakeStorePrefsList(names, count));
}

} // namespace

int SteamCommand(const ParsedCommandLine& line)
{
    const std::string root = SteamFolder();
    if (root.empty())
        return Fail("no Steam installation found");
    ShowReport(Report::Object()
                   .Add("steam_folder", Report::Text(root))
                   .Add("steam_exe", StorePrefsText(CorStorePrefs::GetSteamExe()))
                   .Add("libraries", LibrariesReport())
                   .Add("games", InstalledGamesReport())
                   .Add("sourcemods_folder", StorePrefsText(CorStorePrefs::GetSourceModsFolder()))
                   .Add("users", UsersReport()),
               line.Has("json"));
    return eEXIT_OK;
}
