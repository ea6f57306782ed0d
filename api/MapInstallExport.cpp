// CorInstallMap: one map file installed for one user as a mod of its own, in UTF-8.
#include <string>

#include "CallArchive.h"
#include "CallDownload.h"
#include "CallProgress.h"
#include "CallUser.h"
#include "FolderTree.h"
#include "GameTable.h"
#include "InstallMap.h"
#include "OwnedString.h"
#include "StatusDetail.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// The steps of the map install as the caller's phases: placing the map,
// then writing the records and the mod's files.
MapInstallSteps MapPhases(const CallProgress& progress)
{
    // progress is captured by copy, so the returned function does not depend on the life of the
    // CallProgress, which InstallMap passes as a temporary.
    return [progress](int percent) {
        // Only here does the caller's answer count: it can stop the install before the map is
        // placed. The answers at 80 and 85 are dropped, and other percentages report nothing.
        if (percent == 0)
            return progress.Report(COR_PHASE_PLACING, 0, 1);
        if (percent == 80)
            progress.Report(COR_PHASE_PLACING, 1, 1);
        else if (percent == 85)
            progress.Report(COR_PHASE_FINISHING, 0, -1);
        return true;
    };
}

// Every check comes before InstallMapWithSteps, so a refused call has installed nothing.
int InstallMap(const CorInstallOptions& options, char** installedName)
{
    // The game has to be named by the caller; nothing here derives it from the map.
    if (!options.archive || !*options.archive || !options.game || !*options.game)
        return COR_MISSING_ARGUMENT;
    AnsiText map;
    AnsiText game;
    std::string sha256;
    if (!ArgumentToAnsi(options.archive, map) || !ArgumentToAnsi(options.game, game))
        return COR_NOT_IN_CODE_PAGE;
    // Only reads the expected sum, so a bad one is refused early; the file is compared with it
    // further down, once it is known to exist.
    const int sumStatus = ReadCallSha256(options.sha256, sha256);
    if (sumStatus != COR_OK)
        return sumStatus;
    if (!FindSteamGame(game.c_str())) {
        SetStatusDetail(COR_UNKNOWN_GAME, options.game);
        return COR_UNKNOWN_GAME;
    }
    AnsiText user;
    const int userStatus = FindCallUser(options.user, user);
    if (userStatus != COR_OK)
        return userStatus;
    if (!IsExistingFile(map.Text())) {
        SetStatusDetail(COR_NO_SUCH_FILE, options.archive);
        return COR_NO_SUCH_FILE;
    }
    const int checked = CheckCallSha256(sha256, map);
    if (checked != COR_OK)
        return checked;
    std::string installed;
    const int result = InstallMapWithSteps(map.c_str(), user.c_str(), game.c_str(),
                                           MapPhases(CallProgress(options.progress, options.context)), installed);
    // installedName may be null for a caller who does not want the name. The string is a new copy
    // that passes to the caller.
    if (result == COR_OK && installedName)
        *installedName = NewStringCopy(AnsiToUtf8(AnsiText(installed)).Text());
    if (result == COR_OK || result == COR_CANCELLED)
        return result;
    // Prefers the cause that the install left; COR_FAILED stands in when it left none.
    return StatusDetail() ? StatusDetail() : COR_FAILED;
}

} // namespace

// InstallMap has the signature that InstallCall expects and runs through it, not through
// GuardedCall directly.
int CorInstallMap(const CorInstallOptions* options, char** installedName)
{
    return InstallCall(options, installedName, InstallMap);
}
