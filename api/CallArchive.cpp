#include "CallArchive.h"

#include <windows.h>

#include "GameTable.h"
#include "MarkerNames.h"
#include "PathText.h"
#include "StatusDetail.h"
#include "Utf8Boundary.h"

namespace {

bool IsFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The name the archive file fileName is installed under for game: its own
// when its prefix names the game, else with the first of the game's prefixes
// that reads back as the game ("hl2-" before a name that begins "ep1-" would
// read as another game). False for a game that no prefix names.
bool InstalledNameForGame(const std::string& game, const std::string& fileName, std::string& installedName)
{
    const SteamGame* known = FindSteamGame(game.c_str());
    if (!known)
        return false;
    if (GameNameFromPrefix(fileName.c_str()) == game) {
        installedName = fileName;
        return true;
    }
    for (const GamePrefix& prefix : known->prefixes) {
        const std::string candidate = prefix.text + fileName;
        if (GameNameFromPrefix(candidate.c_str()) == game) {
            installedName = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

const char* CallArchive::OtherName() const
{
    return installedName.Text() == FileNameOf(path.c_str()) ? nullptr : installedName.c_str();
}

int FindCallArchive(const CorInstallOptions& options, CallArchive& found)
{
    if (!options.archive || !*options.archive)
        return COR_MISSING_ARGUMENT;
    AnsiText game;
    if (!ArgumentToAnsi(options.archive, found.path) || !ArgumentToAnsi(options.game, game))
        return COR_NOT_IN_CODE_PAGE;
    if (!IsFile(found.path.Text())) {
        SetStatusDetail(COR_NO_SUCH_FILE, options.archive);
        return COR_NO_SUCH_FILE;
    }
    const std::string fileName = FileNameOf(found.path.c_str());
    std::string installedName = fileName;
    if (options.game && !InstalledNameForGame(game.Text(), fileName, installedName)) {
        SetStatusDetail(COR_UNKNOWN_GAME, options.game);
        return COR_UNKNOWN_GAME;
    }
    found.installedName = AnsiText(installedName);
    return COR_OK;
}
