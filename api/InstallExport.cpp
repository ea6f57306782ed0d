// CorInstall: one archive installed for one user, in UTF-8.
#include <string>
#include <vector>

#include "CallArchive.h"
#include "CallLog.h"
#include "CallProgress.h"
#include "CallUser.h"
#include "ExportCall.h"
#include "InstallRecords.h"
#include "InstallWithObserver.h"
#include "OwnedString.h"
#include "StatusDetail.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// InstallArchive's statuses as the second family's: a failure tells its cause.
int InstallStatus(int result)
{
    switch (result) {
    case COR_OK:
        return COR_OK;
    case COR_INSTALL_INCOMPLETE:
        return COR_INCOMPLETE;
    case COR_CANCELLED:
        return COR_CANCELLED;
    default:
        return StatusDetail() ? StatusDetail() : COR_FAILED;
    }
}

// A stopped install that left records: the name a front end lists and uninstalls.
bool IsRecorded(const CallArchive& archive, const AnsiText& user)
{
    std::vector<RecordText> records;
    return ReadInstallationRecords(archive.installedName.Text(), user.Text(), records);
}

int Install(const CorInstallOptions& options, char** installedName)
{
    if (!options.archive || !*options.archive)
        return COR_MISSING_ARGUMENT;
    AnsiText password;
    AnsiText logFile;
    if (!ArgumentToAnsi(options.password, password) || !ArgumentToAnsi(options.logFile, logFile))
        return COR_NOT_IN_CODE_PAGE;
    AnsiText user;
    const int userStatus = FindCallUser(options.user, user);
    if (userStatus != COR_OK)
        return userStatus;
    CallArchive archive;
    const int archiveStatus = FindCallArchive(options, archive);
    if (archiveStatus != COR_OK)
        return archiveStatus;
    CallLog log(options.log, options.logContext);
    if (options.logFile && !log.OpenFile(logFile)) {
        SetStatusDetail(COR_NOT_WRITTEN, options.logFile);
        return COR_NOT_WRITTEN;
    }
    const CallProgress progress(options.progress, options.context);
    const int status = InstallStatus(InstallArchiveAsWithObserver(archive.path.c_str(), archive.OtherName(),
                                                                  user.c_str(), options.password ? password.c_str() : nullptr,
                                                                  progress.Observer()));
    const bool named = status == COR_OK || status == COR_INCOMPLETE;
    if (installedName && (named || (status == COR_CANCELLED && IsRecorded(archive, user))))
        *installedName = NewStringCopy(AnsiToUtf8(archive.installedName).Text());
    return status;
}

} // namespace

int CorInstall(const CorInstallOptions* options, char** installedName)
{
    return GuardedCall([&]() -> int {
        if (installedName)
            *installedName = nullptr;
        CorInstallOptions read;
        const int status = ReadOptions(options, kFirstInstallOptionsSize, read);
        return status != COR_OK ? status : Install(read, installedName);
    });
}
