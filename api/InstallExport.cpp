// CorInstall: one archive installed for one user, in UTF-8, from a file or
// from a web address.
#include <windows.h>

#include <string>
#include <vector>

#include "CallArchive.h"
#include "CallDownload.h"
#include "CallProgress.h"
#include "CallUser.h"
#include "InstallRecords.h"
#include "InstallWithObserver.h"
#include "OwnedString.h"
#include "StatusDetail.h"
#include "UrlName.h"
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
        InnerCauseInUtf8();
        return COR_INCOMPLETE;
    case COR_CANCELLED:
        return COR_CANCELLED;
    default:
        return InnerCauseInUtf8() ? StatusDetail() : COR_FAILED;
    }
}

// A stopped install that left records: the name a front end lists and uninstalls.
bool IsRecorded(const CallArchive& archive, const AnsiText& user)
{
    std::vector<RecordText> records;
    return ReadInstallationRecords(archive.installedName.Text(), user.Text(), records);
}

// The archive file of the options installed; sha256 ("" for none) checked first.
int InstallFile(const CorInstallOptions& options, const std::string& sha256, char** installedName)
{
    AnsiText password;
    if (!ArgumentToAnsi(options.password, password))
        return COR_NOT_IN_CODE_PAGE;
    AnsiText user;
    const int userStatus = FindCallUser(options.user, user);
    if (userStatus != COR_OK)
        return userStatus;
    CallArchive archive;
    const int archiveStatus = FindCallArchive(options, archive);
    if (archiveStatus != COR_OK)
        return archiveStatus;
    const int checked = CheckCallSha256(sha256, archive.path);
    if (checked != COR_OK)
        return checked;
    const CallProgress progress(options.progress, options.context);
    const int status = InstallStatus(InstallArchiveAsWithObserver(archive.path.c_str(), archive.OtherName(),
                                                                  user.c_str(), options.password ? password.c_str() : nullptr,
                                                                  progress.Observer()));
    const bool named = status == COR_OK || status == COR_INCOMPLETE;
    if (installedName && (named || (status == COR_CANCELLED && IsRecorded(archive, user))))
        *installedName = NewStringCopy(AnsiToUtf8(archive.installedName).Text());
    return status;
}

// Installed, the download goes unless the caller keeps it; after a failed
// install it stays for another try.
int InstallFromAddress(const CorInstallOptions& options, const std::string& sha256, char** installedName)
{
    AnsiText user;
    const int userStatus = FindCallUser(options.user, user);
    if (userStatus != COR_OK)
        return userStatus;
    AnsiText path;
    const int downloaded = DownloadCallArchive(options, sha256, path);
    if (downloaded != COR_OK)
        return downloaded;
    const Utf8Text utf8Path = AnsiToUtf8(path);
    CorInstallOptions file = options;
    file.archive = utf8Path.Text().c_str();
    const int status = InstallFile(file, "", installedName);
    if (status == COR_OK && !options.keepDownload)
        DeleteFileA(path.c_str());
    return status;
}

int Install(const CorInstallOptions& options, char** installedName)
{
    if (!options.archive || !*options.archive)
        return COR_MISSING_ARGUMENT;
    std::string sha256;
    const int sumStatus = ReadCallSha256(options.sha256, sha256);
    if (sumStatus != COR_OK)
        return sumStatus;
    return IsWebAddress(options.archive) ? InstallFromAddress(options, sha256, installedName)
                                         : InstallFile(options, sha256, installedName);
}

} // namespace

int CorInstall(const CorInstallOptions* options, char** installedName)
{
    return InstallCall(options, installedName, Install);
}
