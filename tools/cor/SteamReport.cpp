// steam: what the library finds of Steam on this machine.
#include <string>

#include "Console.h"
#include "CorCommands.h"
#include "LibraryList.h"
#include "Report.h"
#include "corworks.h"

namespace {

// A path that a getter of the library hands out; null when there is none.
Report LibraryPath(int (*get)(char**))
{
    char* path = nullptr;
    get(&path);
    return PathReport(TakeLibraryText(path));
}

// One text column of a list that get hands out, each a path when paths.
Report TextColumn(int (*get)(CorList**), int column, bool paths)
{
    LibraryList rows;
    Report texts = Report::List();
    if (get(rows.Out()) == COR_OK)
        for (int row = 0; row < rows.Count(); ++row)
            texts.Append(paths ? PathReport(rows.Text(row, column)) : Report::Text(rows.Text(row, column)));
    return texts;
}

// The known games that a library holds.
Report InstalledGamesReport()
{
    LibraryList rows;
    Report games = Report::List();
    if (CorGetGames(rows.Out()) == COR_OK)
        for (int row = 0; row < rows.Count(); ++row)
            if (rows.Number(row, COR_GAME_IS_INSTALLED))
                games.Append(Report::Object()
                                 .Add("name", Report::Text(rows.Text(row, COR_GAME_NAME)))
                                 .Add("title", Report::Text(rows.Text(row, COR_GAME_TITLE)))
                                 .Add("id", Report::Number(rows.Number(row, COR_GAME_APP_ID)))
                                 .Add("maps_folder", PathReport(rows.Text(row, COR_GAME_MAPS_FOLDER))));
    return games;
}

} // namespace

int SteamCommand(const ParsedCommandLine& line)
{
    const std::string root = SteamFolder();
    if (root.empty())
        return Fail("no Steam installation found");
    ShowReport(Report::Object()
                   .Add("steam_folder", PathReport(root))
                   .Add("steam_exe", LibraryPath(CorGetSteamExe))
                   .Add("libraries", TextColumn(CorGetLibraries, COR_LIBRARY_FOLDER, true))
                   .Add("games", InstalledGamesReport())
                   .Add("sourcemods_folder", LibraryPath(CorGetSourceModsFolder))
                   .Add("users", TextColumn(CorGetSteamUsers, COR_USER_NAME, false)),
               line.Has("json"));
    return eEXIT_OK;
}
