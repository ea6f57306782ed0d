/*
 * Builds the texts of gameinfo.txt, liblist.gam and ClientScheme.res and writes them into a mod's
 * folder. The game's name leads through its app id to a table entry, whose engine and values
 * decide which files are written and what they hold. The writing functions return the path
 * written, or an empty text when an argument is null, the game does not use the file or the write
 * failed.
 */
#include "GeneratedModFiles.h"

#include <cstdio>
#include <string>

#include "AsciiCase.h"
#include "ClientSchemeText.h"
#include "CommandLine.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "CorStorePrefs.h"
#include "GameTable.h"
#include "OwnedString.h"
#include "PathText.h"
#include "WholeFile.h"

namespace {

// The game as storeprefs knows it: without Steam it knows none.
const SteamGame* GameOf(const char* gameName)
{
    return FindSteamGameByAppId(CorStorePrefs::GetAppIDForGame(gameName));
}

// Writes text to path; path when written, "" otherwise.
std::string WrittenPath(const std::string& path, const std::string& text)
{
    return WriteWholeTextFile(path, text) ? path : "";
}

bool HasPortals(const SteamGame* game)
{
    // A null game counts as one without portals.
    return game && game->Has(kHasPortals);
}

// The multiplayer games' mods bring their own.
bool UsesLiblist(const SteamGame* game)
{
    // A null gameDll marks a game that gets no liblist.gam. The test also keeps LiblistText from
    // appending a null pointer.
    return game && game->engine == eENGINE_GOLDSRC && game->liblist.gameDll;
}

// hl2-sp-the-lost-coast.7z gives "The Lost Coast": the text after a
// single-player tag, words split at hyphens and capitalised, the extension
// cut off.
std::string TitleFromName(const std::string& name)
{
    std::string title = name;
    size_t tag = title.find("sp-");
    if (tag == std::string::npos)
        tag = title.find("SP-");
    // The tag goes together with all that precedes it: in hl2-sp-the-lost-coast.7z it is found at
    // 4, so 7 characters are erased and the-lost-coast.7z remains. A name without a tag is kept
    // whole, so my-map.7z becomes My Map.
    if (tag != std::string::npos)
        title.erase(0, tag + 3);
    // A name that ends with its tag leaves no first character to capitalise.
    if (title.empty())
        return title;

    title[0] = AsciiUpper(title[0]);
    bool wordStart = false;
    for (size_t i = 1; i < title.size(); ++i) {
        if (wordStart && title[i] >= 'a' && title[i] <= 'z') {
            title[i] = AsciiUpper(title[i]);
            wordStart = false;
        } else if (title[i] == '-') {
            title[i] = ' ';
            wordStart = true;
        }
    }
    // The cut is at the first dot; without one, find gives npos and substr keeps the whole title.
    return title.substr(0, title.find('.'));
}

std::string LiblistText(const char* name, const LiblistValues& values)
{
    return std::string("game \"") + name + "\"\n" +
           "url_info \"\"\n"
           "url_dl \"\"\n"
           "version \"1.0\"\n" +
           "hlversion \"" + values.hlVersion + "\"\n" +
           "type \"single\"\n" +
           "gamedll \"" + values.gameDll + "\"\n" +
           "cldll \"0\"";
}

bool BringsClientScheme(const Cor7zArchive* archive)
{
    // The name may stand anywhere in an entry's path, so the file's folder does not matter.
    for (const Cor7zArchiveEntry* entry : archive->GetAllEntries())
        if (entry->GetType() == e7Z_ENTRY_FILE && entry->GetPath() &&
            std::string(entry->GetPath()).find("clientscheme.res") != std::string::npos)
            return true;
    return false;
}

} // namespace

// The caller owns the returned text and frees it with delete[] or hands it to TakeOwnedString.
// Null means that name or gameName was null.
char* BuildGameInfoText(const char* name, const char* gameName)
{
    if (!name || !gameName)
        return nullptr;
    const int appId = CorStorePrefs::GetAppIDForGame(gameName);
    const SteamGame* game = FindSteamGameByAppId(appId);
    char* found = CorStorePrefs::GetSearchPathForGame(gameName);
    // Without a known search path, the game's name takes its place in SearchPaths.
    const std::string searchPath = found ? TakeOwnedString(found) : gameName;

    const std::string text = std::string("\"GameInfo\"\n") +
                             " {\n"
                             "     game \"" + name + "\"\n" +
                             "     title \"" + TitleFromName(name) + " via Brisko\"\n" +
                             "     type singleplayer_only\n" +
                             "     hasportals " + (HasPortals(game) ? "1" : "0") + "\n" +
                             "    icon \"resource/gameicon\"\n" +
                             "     FileSystem\n" +
                             "     {\n" +
                             "         SteamAppId " + std::to_string(appId) + "\n" +
                             "         ToolsAppId 211\n" +
                             "         SearchPaths\n" +
                             "         {\n" +
                             "             Game |gameinfo_path|.\n" +
                             "             " + searchPath + "\n" +
                             "             \n" +
                             "         }\n" +
                             "     }\n" +
                             " }";
    return NewStringCopy(text);
}

std::string WriteGameInfoFile(const char* name, const char* gameName, const char* folder)
{
    // Built first: a mod's gameinfo.txt is only replaced by a complete one.
    char* text = BuildGameInfoText(name, gameName);
    // The text may exist although folder is null, so it is freed here; delete[] accepts null for
    // the opposite case.
    if (!text || !folder) {
        delete[] text;
        return "";
    }
    return WrittenPath(JoinPath(folder, "gameinfo.txt"), TakeOwnedString(text) + "\n");
}

std::string WriteGameInfoForArchive(const Cor7zArchive* archive, const char* gameName, const char* folder)
{
    // A null file part needs no test here: BuildGameInfoText then gives null and nothing is
    // written.
    if (archive && gameName && folder && !IsGoldSrcGame(gameName))
        return WriteGameInfoFile(archive->GetFilePart(), gameName, folder);
    return "";
}

bool IsGoldSrcGame(const char* gameName)
{
    // GoldSrc means here a named game that is not a Source game; a null name is neither.
    return gameName && !IsSourceGame(GameOf(gameName));
}

std::string WriteLiblistFile(const char* name, const char* gameName, const char* folder)
{
    if (!name || !gameName || !folder)
        return "";
    const SteamGame* game = GameOf(gameName);
    // UsesLiblist comes first because it also rules out a null game before its liblist values are
    // read.
    return UsesLiblist(game) ? WrittenPath(JoinPath(folder, "liblist.gam"), LiblistText(name, game->liblist)) : "";
}

std::string WriteClientSchemeFile(const Cor7zArchive* archive, const char* gameName, const char* folder)
{
    if (!gameName || !folder || !IsSourceGame(GameOf(gameName)))
        return "";
    // With a null archive there is nothing to look through, and the file is written.
    if (archive && BringsClientScheme(archive))
        return "";
    const std::string resourceFolder = JoinPath(folder, "resource");
    // Made here so that the write does not depend on a caller having prepared the folder.
    MakeFolderUnlessThere(resourceFolder);
    return WrittenPath(JoinPath(resourceFolder.c_str(), "ClientScheme.res"), ClientSchemeText());
}
