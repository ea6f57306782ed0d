#include "CorArchiveInstallerBase.h"

#include "CommandLine.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "CorStorePrefs.h"
#include "FolderTree.h"
#include "GameRootFolder.h"
#include "InstallMarker.h"
#include "InstallRecords.h"
#include "OwnedString.h"
#include "PathText.h"

std::string GetTargetFolderForArchive(const Cor7zArchive* archive, const char* gameName, const char* userName)
{
    if (!archive || !gameName || !userName || !archive->GetFilePart())
        return "";
    std::string base;
    switch (archive->GetInstallAsType()) {
    case eMOD_TYPE_MOD:
        base = TakeOwnedString(CorStorePrefs::GetSourceModsFolder());
        break;
    case eMOD_TYPE_BUNDLE:
    case eMOD_TYPE_GOLDSRC_MOD:
        base = TakeOwnedString(GetGameRootFolder(gameName, userName));
        break;
    default:
        break;
    }
    // Without a base the name alone would be a folder of the current drive.
    return base.empty() ? "" : JoinPath(base.c_str(), archive->GetFilePart());
}

CorArchiveInstallerBase::~CorArchiveInstallerBase() = default;

int CorArchiveInstallerBase::Install()
{
    NotifyBoundary(0);
    int result = PrepareInstall();
    if (result != 0)
        return result;
    result = PlaceFiles();
    if (result != 0)
        return result;
    result = FinishInstall();
    NotifyBoundary(100);
    return result;
}

void CorArchiveInstallerBase::SetArchive(Cor7zArchive* archive)
{
    mArchive = archive;
}

void CorArchiveInstallerBase::SetProgressCallback(InstallProgressCallback callback, InstallProgress* context)
{
    mProgressCallback = callback;
    mProgressContext = context;
}

void CorArchiveInstallerBase::SetUserName(const std::string& userName)
{
    mUserName = userName;
}

void CorArchiveInstallerBase::SetPassword(const std::string& password)
{
    mPassword = password;
}

int CorArchiveInstallerBase::PrepareInstall()
{
    if (!mArchive || mUserName.empty())
        return -1;
    // Every refusal comes before the first thing written, so that a refused
    // install leaves no trace.
    mTargetFolder = GetTargetFolderForArchive(mArchive, mArchive->GetGameName().c_str(), mUserName.c_str());
    mInstallDataFolder = TakeOwnedString(NewArchiveFolderPath(mArchive->GetFilePart(), mUserName.c_str()));
    if (mTargetFolder.empty() || mInstallDataFolder.empty())
        return -1;
    // Extracted before anything is recorded: an archive that cannot be
    // extracted (a wrong password, a damaged file, a full disk) must neither
    // be listed as installed nor touch the records of an earlier install.
    const int extracted = mArchive->ExtractOnce();
    if (extracted != 0)
        return extracted;
    const bool targetExisted = IsExistingFolder(mTargetFolder);
    CorOSServices::Mkdir(mTargetFolder.c_str());
    if (!IsExistingFolder(mTargetFolder))
        return -1;

    // An install that cannot be recorded could never be listed or
    // uninstalled: nothing is placed, and a target folder made for it goes
    // again (rmdir without /S removes only an empty folder).
    mRecordFilePath = TakeOwnedString(NewRecordFilePath(mInstallDataFolder.c_str()));
    CorOSServices::Mkdir(mInstallDataFolder.c_str());
    const RecordFile records = OpenRecordFile();
    if (!records) {
        if (!targetExisted)
            RunCommandOnPaths("rmdir", {mTargetFolder}, 1);
        return -1;
    }
    // Appended: installing the same archive again adds a second set of records.
    AppendMapRecord(records.get(), mTargetFolder.c_str());
    return 0;
}

int CorArchiveInstallerBase::FinishInstall()
{
    if (!mArchive->GetArchiveProperties()->markerEntry)
        WriteInstallMarker(mInstallDataFolder.c_str(), mArchive->GetGameName().c_str(), mArchive->GetModType());
    return mPostInstaller ? mPostInstaller->PostInstall(mTargetFolder.c_str()) : 0;
}

void CorArchiveInstallerBase::SetPostInstaller(ICorArchivePostInstaller* postInstaller)
{
    mPostInstaller.reset(postInstaller);
}

int CorArchiveInstallerBase::PlaceEntry(const Cor7zArchiveEntry* entry, const std::string& folder, bool& placed) const
{
    const int result = mArchive->ExtractItemToFolder(entry, folder.c_str(), 0);
    placed = result == 0;
    return result == e7Z_REFUSED || result == e7Z_COPY_FAILED ? 0 : result;
}

void CorArchiveInstallerBase::NotifyPlaced(int placed, int total) const
{
    if (!mProgressCallback || !mProgressContext || total <= 0)
        return;
    mProgressContext->percent = static_cast<int>(placed * 100.0 / total);
    mProgressCallback(mProgressContext);
}

CorArchiveInstallerBase::RecordFile CorArchiveInstallerBase::OpenRecordFile() const
{
    return RecordFile(mRecordFilePath.empty() ? nullptr : std::fopen(mRecordFilePath.c_str(), "a"));
}

void CorArchiveInstallerBase::NotifyBoundary(int percent) const
{
    if (mProgressContext)
        mProgressContext->percent = percent;
    if (mProgressCallback)
        mProgressCallback(mProgressContext);
}
