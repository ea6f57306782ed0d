/*
 * Settles for cor's commands which Steam user, game and installation a command line means, and
 * words the refusal when a name fits none. The lookups fill LibraryList tables through the
 * library's C API and copy the wanted column into plain strings. FindUser builds on
 * FindUserOfRecords and adds the test that the user is listed or has records; the refusals fetch
 * the known names again to show them or suggest a close one. Nothing is remembered between calls,
 * so every check asks the library afresh, and a cause that is still needed must be read before the
 * next such call.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AsciiCase.h"
#include "Console.h"
#include "CorCommands.h"
#include "Files.h"
#include "GamePrefixes.h"
#include "LibraryList.h"
#include "ModTypeNames.h"
#include "TextCodes.h"
#include "corworks.h"

namespace {

// The records every Steam user shares.
const char* const kSharedUserName = "common";

// A failed library call gives an empty list, the same as a Steam without users. FindUserOfRecords
// asks SteamFolder afterwards to tell the two apart.
std::vector<std::string> SteamUsers()
{
    LibraryList users;
    std::vector<std::string> names;
    if (CorGetSteamUsers(users.Out()) == COR_OK)
        for (int row = 0; row < users.Count(); ++row)
            names.push_back(users.Text(row, COR_USER_NAME));
    return names;
}

// The comparison is exact, letter case included: "HL2" does not match "hl2".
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
    // A failed listing counts as no records, so FindUser then refuses an unlisted user.
    LibraryList installations;
    return CorListInstallations(user.c_str(), installations.Out()) == COR_OK && installations.Count() > 0;
}

// The shared user is never looked up among Steam's users: it passes even when that list is empty.
bool IsListedUser(const std::string& user, const std::vector<std::string>& users)
{
    return user == kSharedUserName || Contains(users, user);
}

void FailWithoutSteam()
{
    Fail("no Steam installation found: the registry values SteamPath of HKCU\\Software\\Valve\\Steam and "
         "InstallPath of HKLM\\SOFTWARE\\WOW6432Node\\Valve\\Steam name no folder");
}

// "C:\Tools" and "\\server\share" pass. "C:" is too short, and "C:tools" is relative to the
// current folder of that drive, so both are refused. The size test comes first so that the indexes
// 1 and 2 stay inside the text.
bool IsAbsoluteFolder(const std::string& folder)
{
    return (folder.size() >= 3 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/')) ||
           folder.compare(0, 2, "\\\\") == 0;
}

// The absolute folders of PATH, as the library searches them for its helpers.
std::vector<std::string> SearchPathFolders()
{
    const wchar_t* path = _wgetenv(L"PATH");
    std::vector<std::string> folders;
    const std::string text = path ? Utf8FromWide(path) : "";
    // For "C:\A;D:\B" (9 characters) the pieces are 0 to 4 and 5 to 9: the second search finds no
    // ';', min cuts its npos down to 9, and start becomes 10, which ends the loop. An empty PATH
    // gives one empty piece, which IsAbsoluteFolder refuses.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(';', start), text.size());
        std::string folder = text.substr(start, end - start);
        // A quoted folder would fail the absolute test, since its drive colon is one place further
        // on. The size test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
            folder = folder.substr(1, folder.size() - 2);
        if (IsAbsoluteFolder(folder))
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

} // namespace

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The text is copied before the release, so the result does not depend on the library's memory.
// The caller gives the pointer up and must neither use nor free it afterwards.
std::string TakeLibraryText(char* text)
{
    std::string value = text ? text : "";
    CorFree(text);
    return value;
}

std::string SteamFolder()
{
    // The status is not looked at: the pointer starts as null, so a call that sets nothing comes
    // out as "".
    char* folder = nullptr;
    CorGetSteamFolder(&folder);
    return TakeLibraryText(folder);
}

// Call this directly after the failed call, before another library call can put its own outcome in
// place of that one.
LibraryCause LastCause()
{
    char* subject = nullptr;
    const int status = CorLastStatus(&subject);
    return {status, TakeLibraryText(subject)};
}

// A given --user is taken unchecked, and "common" even without Steam. Without the option the first
// listed user is taken; when there is none and required is false, the result is still true and
// user is "".
bool FindUserOfRecords(const ParsedCommandLine& line, std::string& user, bool required)
{
    if (line.Has("user")) {
        user = line.Option("user");
        if (user == kSharedUserName || !SteamFolder().empty())
            return true;
        FailWithoutSteam();
        return false;
    }
    const std::vector<std::string> users = SteamUsers();
    user = users.empty() ? "" : users.front();
    if (!user.empty() || !required)
        return true;
    // Only a failure needs to know why the list was empty: no Steam at all, or a Steam that lists
    // nobody.
    const std::string root = SteamFolder();
    if (root.empty())
        FailWithoutSteam();
    else
        Fail("Steam in " + root + " lists no user in config\\loginusers.vdf; name one with --user");
    return false;
}

bool FindUser(const ParsedCommandLine& line, std::string& user, bool required)
{
    if (!FindUserOfRecords(line, user, required))
        return false;
    // A default user came from Steam's own list, or is "" where that is allowed, so only a given
    // --user is checked. The records are asked for last, when the name is neither listed nor the
    // shared one.
    if (!line.Has("user") || IsListedUser(user, SteamUsers()) || HasRecords(user))
        return true;
    FailUnlistedUser(user);
    return false;
}

int FailUnlistedUser(const std::string& user)
{
    const std::vector<std::string> users = SteamUsers();
    return Fail("Steam lists no user \"" + user + "\"; its users: " + (users.empty() ? "none" : Joined(users)) +
                " (\"--user " + kSharedUserName + "\" names the records every user shares)");
}

// The count is tested first, so Steam's users are fetched only when there are no installations.
bool IsUserWithoutRecords(const std::string& user, int installations)
{
    return installations == 0 && !IsListedUser(user, SteamUsers());
}

bool CheckGameName(const std::string& game)
{
    LibraryList games;
    std::vector<std::string> names;
    if (CorGetGames(games.Out()) == COR_OK)
        for (int row = 0; row < games.Count(); ++row)
            names.push_back(games.Text(row, COR_GAME_NAME));
    // If the games could not be fetched, names is empty and any game is refused, with an empty
    // list in the message.
    if (Contains(names, game))
        return true;
    FailUnknownGame(game, names);
    return false;
}

int FailUnknownGame(const std::string& game, const std::vector<std::string>& games)
{
    // A prefix given for its game is what was meant before any near spelling.
    const std::string prefixed = GameOfPrefixWord(game);
    const std::string closest = prefixed.empty() ? ClosestName(game, games) : prefixed;
    return Fail("unknown game \"" + game + "\"; the games: " + Joined(games) +
                (closest.empty() ? "" : "; did you mean \"" + closest + "\"?"));
}

std::vector<std::string> InstallationNames(const std::string& user)
{
    LibraryList installations;
    std::vector<std::string> names;
    if (CorListInstallations(user.c_str(), installations.Out()) == COR_OK)
        for (int row = 0; row < installations.Count(); ++row)
            names.push_back(installations.Text(row, COR_INSTALLATION_NAME));
    return names;
}

int FailNoInstallation(const std::string& installed, const std::string& user, int status)
{
    // This must come before InstallationNames, which calls the library itself: after it,
    // CorLastStatus would tell of that listing and not of the failure being reported.
    const int cause = CorLastStatus(nullptr);
    const std::vector<std::string> names = InstallationNames(user);
    if (IsUserWithoutRecords(user, static_cast<int>(names.size())))
        return FailUnlistedUser(user);
    // An archive's name without its extension is meant before any near spelling.
    std::string closest = ClosestName(installed, names);
    // For "bigmap" the name "bigmap.7z" is cut at its last dot, index 6, and matches, replacing
    // the guess of ClosestName. A name without a dot is compared whole, as substr takes npos for
    // the rest. When several match, the last one listed wins.
    for (const std::string& name : names)
        if (EqualsIgnoringCase(name.substr(0, name.find_last_of('.')), installed))
            closest = name;
    return Fail("no installation " + installed + " for " + user +
                    (closest.empty() ? "" : "; did you mean \"" + closest + "\"?"),
                status, cause);
}

// Exactly one row counts as found. On false, found is left as the caller gave it, so its fields
// may be read only after true.
bool FindInstallation(const std::string& user, const std::string& name, Installation& found)
{
    LibraryList installation;
    if (CorGetInstallation(user.c_str(), name.c_str(), installation.Out()) != COR_OK || installation.Count() != 1)
        return false;
    found.name = installation.Text(0, COR_INSTALLATION_NAME);
    found.game = installation.Text(0, COR_INSTALLATION_GAME);
    found.modType = static_cast<int>(installation.Number(0, COR_INSTALLATION_MOD_TYPE));
    found.date = installation.Text(0, COR_INSTALLATION_DATE);
    return true;
}

bool IsSevenZipMissing()
{
    // The program's own folder is looked in before those of PATH, and the first hit ends the
    // search.
    std::vector<std::string> folders = {ProgramFolder()};
    for (const std::string& folder : SearchPathFolders())
        folders.push_back(folder);
    for (const std::string& folder : folders)
        if (IsExistingFile(JoinPath(folder, "7zr.exe")))
            return false;
    return true;
}

int FailWithoutSevenZip()
{
    return Fail("7-Zip (7zr.exe) was not found beside cor.exe or on PATH");
}

Report ModTypeReport(int modType)
{
    return Report::Object().Add("number", Report::Number(modType)).Add("name", Report::Text(ModTypeName(modType)));
}

Report PathReport(const std::string& path)
{
    // An empty path goes past NamedAsOnDisk, as there is nothing on disk to name, and is shown as
    // null.
    return Report::TextOrNull(path.empty() ? path : NamedAsOnDisk(path));
}

int ShowOutcome(const ParsedCommandLine& line, const std::string& sentence, const Report& report)
{
    if (line.Has("json"))
        ShowReport(report, true);
    else
        ShowLine(sentence);
    return eEXIT_OK;
}
