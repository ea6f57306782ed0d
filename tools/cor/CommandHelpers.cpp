#include <string>
#include <vector>

#include "Console.h"
#include "CorCommands.h"
#include "CorStorePrefs.h"
#include "InstallRecords.h"
#include "OwnedString.h"
#include "ProgramPaths.h"
#include "corworks.h"

namespace {

std::vector<std::string> SteamUsers()
{
    int count = 0;
    char** users = CorStorePrefs::GetListOfUsers(&count);
    return TakeStorePrefsList(users, count);
}

std::vector<std::string> KnownGames()
{
    int count = 0;
    char** games = CorStorePrefs::GetKnownGames(&count);
    return TakeStorePrefsList(games, count);
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& candidate : names)
        if (candidate == name)
            return true;
    return false;
}

// A user Steam no longer lists may still have installations to list or remove.
bool HasRecords(const std::string& user)
{
    char** names = nullptr;
    GetListOfInstalledArchives(&names, user.c_str());
    for (const std::string& name : TakeLibraryLines(names))
        if (!name.empty())
            return true;
    return false;
}

void FailWithoutSteam()
{
    Fail("no Steam installation found: the registry values SteamPath of HKCU\\Software\\Valve\\Steam and "
                "InstallPath of HKLM\\SOFTWARE\\WOW6432Node\\Valve\\Steam name no folder");
}

} // namespace

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::vector<std::string> TakeStorePrefsList(char** list, int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(TakeOwnedString(list[i]));
    delete[] list;
    return texts;
}

std::string SteamFolder()
{
    return TakeOwnedString(CorStorePrefs::GetSteamFolder());
}

bool FindUser(const ParsedCommandLine& line, std::string& user, bool required)
{
    const std::string root = SteamFolder();
    const std::vector<std::string> users = SteamUsers();
    if (!line.Has("user")) {
        user = users.empty() ? "" : users.front();
        if (!user.empty() || !required)
            return true;
        if (root.empty())
            FailWithoutSteam();
        else
            Fail("Steam in " + root + " lists no user in config\\loginusers.vdf; name one with --user");
        return false;
    }
    user = line.Option("user");
    if (user == kSharedUserName || Contains(users, user) || HasRecords(user))
        return true;
    if (root.empty())
        FailWithoutSteam();
    else
        Fail("Steam lists no user \"" + user + "\"; its users: " + (users.empty() ? "none" : Joined(users)) +
         " (\"--user " + kSharedUserName + "\" names the records every user shares)");
    return false;
}

bool CheckGameName(const std::string& game)
{
    const std::vector<std::string> names = KnownGames();
    if (Contains(names, game))
        return true;
    Fail("unknown game \"" + game + "\"; the known games: " + Joined(names));
    return false;
}

bool IsSevenZipMissing()
{
    return HelperProgramPath("7zr.exe").empty();
}

int FailWithoutSevenZip()
{
    return Fail("7-Zip (7zr.exe) was not found beside cor.exe or on PATH");
}

Report ModTypeReport(int modType)
{
    static const char* const kNames[COR_MOD_TYPE_COUNT] = {"nothing recognised", "map",           "map pack",   "mod",
                                         "bundle",             "pack of archives", "GoldSrc mod"};
    return Report::Object()
        .Add("number", Report::Number(modType))
        .Add("name", Report::Text(modType >= 0 && modType < COR_MOD_TYPE_COUNT ? kNames[modType] : "unknown"));
}

int ShowOutcome(const ParsedCommandLine& line, const std::string& sentence, const Report& report)
{
    if (line.Has("json"))
        ShowReport(report, true);
    else
        ShowLine(sentence);
    return eEXIT_OK;
}

std::string TakeLibraryText(char* text)
{
    std::string value = text ? text : "";
    FreeCorInstalledFile(reinterpret_cast<void**>(&text));
    return value;
}

std::vector<std::string> TakeLibraryLines(char** lines)
{
    std::vector<std::string> values;
    for (char** line = lines; line && *line; ++line)
        values.push_back(*line);
    FreeCorLineList(lines);
    return values;
}
