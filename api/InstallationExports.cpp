// The installations of a user, the maps of one, and its uninstall, in UTF-8.
#include <cstdlib>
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

void AddInstallationRow(CorList& list, const std::string& installed, const std::string& user)
{
    char* game = nullptr;
    char date[COR_DATE_SIZE] = {};
    const int modType = GetArchiveTypeFromInstalledName(installed.c_str(), &game, date, user.c_str());
    std::vector<std::string> lines;
    ReadInstallationRecordLines(installed, user, lines);
    list.AddRow();
    list.AddText(AnsiToUtf8(installed));
    list.AddText(TakeOwnedString(game));
    list.AddNumber(modType);
    list.AddText(date);
    list.AddText(lines.empty() ? "" : AnsiToUtf8(lines.front()));
    list.AddText(StandingName(StandingOf(installed, user)));
}

// A played line of spaces is a map never played.
std::string PlayedDate(const std::string& line)
{
    return line.find_first_not_of(' ') == std::string::npos ? "" : line;
}

void AddMapRow(CorList& list, const std::string* record)
{
    const std::string& path = record[kRecordPathLine];
    list.AddRow();
    list.AddText(AnsiToUtf8(FileNameOf(path.c_str())));
    list.AddText(AnsiToUtf8(path));
    list.AddText(PlayedDate(record[kRecordPlayedLine]));
    // Stored as the map list shows it: the low eight bits.
    list.AddNumber(static_cast<unsigned char>(std::strtol(record[kRecordRatingLine].c_str(), nullptr, 10)));
}

int ListInstallations(const char* utf8User, CorList** installations)
{
    std::string user;
    const int userStatus = FindCallUser(utf8User, user);
    if (userStatus != COR_OK)
        return userStatus;
    const std::string userFolder = TakeOwnedString(CorOSServices::GetInstallDataFolder(user.c_str()));
    std::unique_ptr<CorList> list(new CorList);
    if (!userFolder.empty())
        for (const std::string& installed : ListedNames(userFolder))
            AddInstallationRow(*list, installed, user);
    *installations = list.release();
    return COR_OK;
}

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

int ListMaps(const char* utf8User, const char* utf8Installed, CorList** maps)
{
    CallInstallation installation;
    const int status = FindCallInstallation(utf8User, utf8Installed, installation);
    if (status != COR_OK)
        return status;
    std::unique_ptr<CorList> list(new CorList);
    for (const std::string* record : installation.MapRecords())
        AddMapRow(*list, record);
    *maps = list.release();
    return COR_OK;
}

int UninstallStatus(int result, const char* utf8Installed)
{
    switch (result) {
    case COR_OK:
        return COR_OK;
    case COR_UNINSTALL_NOT_INSTALLED:
        SetStatusDetail(COR_NOT_INSTALLED, utf8Installed);
        return COR_NOT_INSTALLED;
    case COR_UNINSTALL_INCOMPLETE:
        SetStatusDetail(COR_INCOMPLETE, utf8Installed);
        return COR_INCOMPLETE;
    default:
        return StatusDetail() ? StatusDetail() : COR_FAILED;
    }
}

int Uninstall(const CorInstallationOptions& options)
{
    if (!options.installed || !*options.installed)
        return COR_MISSING_ARGUMENT;
    std::string installed;
    std::string logFile;
    if (!ArgumentToAnsi(options.installed, installed) || !ArgumentToAnsi(options.logFile, logFile))
        return COR_NOT_IN_CODE_PAGE;
    std::string user;
    const int userStatus = FindCallUser(options.user, user);
    if (userStatus != COR_OK)
        return userStatus;
    if (!FitsPathLength({installed.c_str()})) {
        SetStatusDetail(COR_PATH_TOO_LONG, options.installed);
        return COR_PATH_TOO_LONG;
    }
    CallLog log(options.log, options.logContext);
    if (options.logFile && !log.OpenFile(logFile)) {
        SetStatusDetail(COR_NOT_WRITTEN, options.logFile);
        return COR_NOT_WRITTEN;
    }
    const CallProgress progress(options.progress, options.context);
    return UninstallStatus(UninstallArchiveObserved(installed.c_str(), user.c_str(), progress.Observer()),
                           options.installed);
}

} // namespace

int CorListInstallations(const char* user, CorList** installations)
{
    return GuardedCall([&]() -> int {
        if (!installations)
            return COR_MISSING_ARGUMENT;
        *installations = nullptr;
        return ListInstallations(user, installations);
    });
}

int CorGetInstallation(const char* user, const char* installed, CorList** installation)
{
    return GuardedCall([&]() -> int {
        if (!installation)
            return COR_MISSING_ARGUMENT;
        *installation = nullptr;
        return GetInstallation(user, installed, installation);
    });
}

int CorListMaps(const char* user, const char* installed, CorList** maps)
{
    return GuardedCall([&]() -> int {
        if (!maps)
            return COR_MISSING_ARGUMENT;
        *maps = nullptr;
        return ListMaps(user, installed, maps);
    });
}

int CorUninstall(const CorInstallationOptions* options)
{
    return GuardedCall([&]() -> int {
        CorInstallationOptions read;
        const int status = ReadOptions(options, kFirstInstallationOptionsSize, read);
        return status != COR_OK ? status : Uninstall(read);
    });
}
