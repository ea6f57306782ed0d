// The installations of a user, the maps of one, and its uninstall, in UTF-8.
#include <memory>
#include <string>
#include <vector>

#include "CallLog.h"
#include "CallInstallation.h"
#include "CallProgress.h"
#include "CallUser.h"
#include "CorList.h"
#include "CorOSServices.h"
#include "ExportCall.h"
#include "InstallRecords.h"
#include "MapRecords.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PathText.h"
#include "StatusDetail.h"
#include "Uninstall.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// Adds seven columns in a fixed order: name, game, mod type, date, path of the first record,
// standing and size. ListInstallations and GetInstallation share it, so that their rows read
// alike; a change of order here changes both.
void AddInstallationRow(CorList& list, const AnsiText& installed, const AnsiText& user)
{
    char* game = nullptr;
    char date[COR_DATE_SIZE] = {};
    // Fills game with a string that this function then owns; TakeOwnedString below takes it over,
    // which may happen only once.
    const int modType = GetArchiveTypeFromInstalledName(installed.c_str(), &game, date, user.c_str());
    std::vector<RecordText> records;
    ReadInstallationRecords(installed.Text(), user.Text(), records);
    list.AddRow();
    list.AddText(AnsiToUtf8(installed));
    // The marker's file name names the game.
    list.AddText(AnsiToUtf8(AnsiText(TakeOwnedString(game))));
    list.AddNumber(modType);
    list.AddText(Utf8Text::OfAscii(date));
    // An installation can have no records, and front() of an empty vector is undefined, so the
    // path is then empty.
    list.AddText(AnsiToUtf8(AnsiText(records.empty() ? "" : records.front().Path())));
    list.AddText(Utf8Text::OfAscii(StandingName(StandingOf(installed.Text(), user.Text()))));
    list.AddNumber(InstalledSizeOf(installed.Text(), user.Text()));
}

// A played line of spaces is a map never played.
std::string PlayedDate(const std::string& line)
{
    // An empty line gives "" as well, since nothing is found in it either. A line with any other
    // character is returned whole, its spaces included.
    return line.find_first_not_of(' ') == std::string::npos ? "" : line;
}

// Four columns: file name, recorded path, date played (empty if never) and rating.
void AddMapRow(CorList& list, const RecordText& record)
{
    list.AddRow();
    list.AddText(AnsiToUtf8(AnsiText(FileNameOf(record.Path().c_str()))));
    list.AddText(AnsiToUtf8(AnsiText(record.Path())));
    // A hand-edited line may hold anything.
    list.AddText(AnsiToUtf8(AnsiText(PlayedDate(record.Played()))));
    list.AddNumber(record.Rating());
}

// One row for each name listed in the user's install data folder. When no such folder is known the
// call still succeeds, with an empty list.
int ListInstallations(const char* utf8User, CorList** installations)
{
    AnsiText user;
    const int userStatus = FindCallUser(utf8User, user);
    if (userStatus != COR_OK)
        return userStatus;
    const std::string userFolder = TakeOwnedString(CorOSServices::GetInstallDataFolder(user.c_str()));
    // The list is handed out only once it is complete; until then the unique_ptr frees it if a row
    // throws.
    std::unique_ptr<CorList> list(new CorList);
    if (!userFolder.empty())
        for (const std::string& installed : ListedNames(userFolder))
            AddInstallationRow(*list, AnsiText(installed), user);
    *installations = list.release();
    return COR_OK;
}

// The same row as in ListInstallations, in a list of its own with exactly that one row. The lookup
// supplies both names already in the code page.
int GetInstallation(const char* utf8User, const char* utf8Installed, CorList** row)
{
    CallInstallation installation;
    const int status = FindCallInstallation(utf8User, utf8Installed, installation);
    if (status != COR_OK)
        return status;
    std::unique_ptr<CorList> list(new CorList);
    AddInstallationRow(*list, installation.installed, installation.user);
    *row = list.release();
    return COR_OK;
}

// An installation without map records gives an empty list and COR_OK, not a failure.
int ListMaps(const char* utf8User, const char* utf8Installed, CorList** maps)
{
    CallInstallation installation;
    const int status = FindCallInstallation(utf8User, utf8Installed, installation);
    if (status != COR_OK)
        return status;
    std::unique_ptr<CorList> list(new CorList);
    for (const RecordText* record : installation.MapRecords())
        AddMapRow(*list, *record);
    *maps = list.release();
    return COR_OK;
}

// Turns the removal's result into the status of the call. It has to run right after the removal,
// because it reads the cause that the removal left and turns its subject into UTF-8.
int UninstallStatus(int result, const char* utf8Installed)
{
    switch (result) {
    case COR_OK:
        // What stayed for other installations.
        InnerCauseInUtf8();
        // Installations that still need some files do not make the removal a failure; the cause
        // only tells of them.
        return COR_OK;
    case COR_UNINSTALL_NOT_INSTALLED:
        SetStatusDetail(COR_NOT_INSTALLED, utf8Installed);
        return COR_NOT_INSTALLED;
    case COR_UNINSTALL_INCOMPLETE:
        // The removal's own words on what stayed come first.
        InnerCauseInUtf8();
        SetStatusDetail(COR_INCOMPLETE, utf8Installed);
        return COR_INCOMPLETE;
    default:
        // A cause left by the removal becomes the status itself; with none, InnerCauseInUtf8 gives
        // 0 and the call ends in COR_FAILED.
        return InnerCauseInUtf8() ? StatusDetail() : COR_FAILED;
    }
}

// Does not look the installation up first, as the other calls on one installation do: a name that
// is not installed comes back as a result of the removal and is translated in UninstallStatus.
int Uninstall(const CorInstallationOptions& options)
{
    if (!options.installed || !*options.installed)
        return COR_MISSING_ARGUMENT;
    AnsiText installed;
    if (!ArgumentToAnsi(options.installed, installed))
        return COR_NOT_IN_CODE_PAGE;
    AnsiText user;
    const int userStatus = FindCallUser(options.user, user);
    if (userStatus != COR_OK)
        return userStatus;
    // Tested before the removal starts, so a name that is too long is refused with nothing
    // removed.
    if (!FitsPathLength({installed.c_str()})) {
        SetStatusDetail(COR_PATH_TOO_LONG, options.installed);
        return COR_PATH_TOO_LONG;
    }
    // A named object, so that it outlives the removal that reports through its observer.
    const CallProgress progress(options.progress, options.context);
    return UninstallStatus(UninstallArchiveObserved(installed.c_str(), user.c_str(), progress.Observer()),
                           options.installed);
}

} // namespace

// The null test lies inside GuardedCall and comes first, as the next step already writes through
// the pointer.
int CorListInstallations(const char* user, CorList** installations)
{
    return GuardedCall([&]() -> int {
        if (!installations)
            return COR_MISSING_ARGUMENT;
        *installations = nullptr;
        return ListInstallations(user, installations);
    });
}

// On success the list has one row; on failure the pointer is null.
int CorGetInstallation(const char* user, const char* installed, CorList** installation)
{
    return GuardedCall([&]() -> int {
        if (!installation)
            return COR_MISSING_ARGUMENT;
        *installation = nullptr;
        return GetInstallation(user, installed, installation);
    });
}

// The lists of maps and of installations have different columns, so their rows must not be read
// alike.
int CorListMaps(const char* user, const char* installed, CorList** maps)
{
    return GuardedCall([&]() -> int {
        if (!maps)
            return COR_MISSING_ARGUMENT;
        *maps = nullptr;
        return ListMaps(user, installed, maps);
    });
}

// Hands out no list; what stayed behind is told only through the status and its detail.
int CorUninstall(const CorInstallationOptions* options)
{
    return GuardedCall([&] { return LoggedCall(options, kFirstInstallationOptionsSize, Uninstall); });
}
