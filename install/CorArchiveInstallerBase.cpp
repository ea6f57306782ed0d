#include "CorArchiveInstallerBase.h"

#include <windows.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "AsciiCase.h"
#include "CommandLine.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "CorStorePrefs.h"
#include "EntryPath.h"
#include "ExtractedPlacement.h"
#include "FolderTree.h"
#include "GameRootFolder.h"
#include "GeneratedFilesManifest.h"
#include "InstallLog.h"
#include "InstallManifest.h"
#include "InstallMarker.h"
#include "InstallRecords.h"
#include "InstallReport.h"
#include "LineList.h"
#include "MarkerNames.h"
#include "OwnedString.h"
#include "PlacementKind.h"
#include "PlacementManifest.h"
#include "PathRules.h"
#include "PathText.h"
#include "RemovablePath.h"
#include "RemovableTarget.h"
#include "SevenZipWatch.h"
#include "SharedFolderFiles.h"
#include "StatusDetail.h"
#include "TextFileRewrite.h"
#include "corworks.h"

namespace {

// The marker names the game and the type; an archive that carries its own
// marker entry gets the type that entry names, when it names one.
int MarkerModType(const Cor7zArchive& archive)
{
    if (const Cor7zArchiveEntry* markerEntry = archive.GetArchiveProperties()->markerEntry) {
        std::string game;
        if (const int named = ModTypeFromMarkerPath(markerEntry->GetPath(), game))
            return named;
    }
    return archive.GetModType();
}

// Installed as Steam reports it (the C API's game list says the same): a
// mod of a game it has not installed would not start.
bool IsGameInstalled(const std::string& game)
{
    return !TakeOwnedString(GetMapsPathForGame(game.c_str())).empty();
}

// The names of entries left out that a message holds; the log has them all.
constexpr size_t kLeftOutNamesInMessage = 10;

// An entry's name for the log and a message: a control character (a tab, a
// line break) would make it look like something else.
std::string PrintableEntryPath(std::string path)
{
    for (char& c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return path;
}

} // namespace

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
        return PlacementKindOf(gameName).TargetFolder(gameName, archive->GetFilePart());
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
    if (!mReport)
        return -1;
    mReport->Start();
    const EarlierInstallation earlier = ReadEarlierInstallation();
    int result = PrepareInstall();
    if (result != 0)
        return result;
    mReplacesFinished = earlier.finished;
    const int placed = PlaceFiles();
    // Also a stop asked at the last report of placing.
    if (placed == COR_CANCELLED || mReport->StopAsked())
        return TakeBack(earlier);
    if (placed != 0 && placed != COR_INSTALL_INCOMPLETE)
        return placed;
    // Finishing has no safe point: a stop asked now is not heard.
    mReport->Phase(WorkPhase::kFinishing, 0, -1);
    // What arrived of an incomplete install is made playable all the same;
    // the status tells the caller that something is missing.
    result = FinishInstall();
    // Entries the library leaves out stay out however often the archive is
    // installed: such an install is as finished as it can be. Files that
    // did not arrive may arrive next time, so it stays incomplete.
    if (placed == 0 && (result == 0 || result == COR_INSTALL_INCOMPLETE))
        MarkFinished();
    if (placed != 0)
        return placed;
    mReport->End();
    if (result == 0)
        TellWhatTheGameNeedsToReadIt();
    return result;
}

CorArchiveInstallerBase::EarlierInstallation CorArchiveInstallerBase::ReadEarlierInstallation() const
{
    EarlierInstallation earlier;
    if (!mArchive)
        return earlier;
    const std::string archiveFolder =
        TakeOwnedString(NewArchiveFolderPath(mArchive->GetFilePart(), mUserName.c_str()));
    const std::string recordFile = TakeOwnedString(NewRecordFilePath(archiveFolder.c_str()));
    if (recordFile.empty() || !ReadTextFile(recordFile.c_str(), earlier.records))
        return earlier;
    earlier.hasManifest = ReadManifest(archiveFolder, earlier.manifest);
    earlier.finished = !earlier.hasManifest || earlier.manifest.state == InstallState::kFinished;
    return earlier;
}

int CorArchiveInstallerBase::TakeBack(const EarlierInstallation& earlier)
{
    RemoveExtractFolderMeanwhile();
    if (earlier.finished && !mPlacementStarted) {
        RewriteTextFileOwnBeside(mRecordFilePath.c_str(), earlier.records.c_str(), earlier.records.size());
        if (earlier.hasManifest)
            WriteManifest(mInstallDataFolder, earlier.manifest);
        else
            DeleteFileA(ManifestPathOf(mInstallDataFolder).c_str());
    } else if (!earlier.finished) {
        UninstallArchive(mArchive->GetFilePart(), mUserName.c_str());
    }
    return InstallReport::Cancelled();
}

void CorArchiveInstallerBase::RemoveExtractFolderMeanwhile() const
{
    const char* extractFolder = mArchive->GetExtractFolder();
    if (!extractFolder || !IsExistingFolder(extractFolder))
        return;
    // A name of its own, which no extraction uses: the archive's own
    // clean-up then finds nothing left to remove.
    const std::string parked = std::string(extractFolder) + ".stopped";
    if (!MoveFileA(extractFolder, parked.c_str()))
        return;
    if (CommandLine("rmdir /S /Q").AddQuoted(parked).RunInScratchFolder(0) == eCOMMAND_REFUSED)
        RemoveOwnTree(parked);
}

void CorArchiveInstallerBase::MarkFinished() const
{
    InstallManifest manifest;
    if (!ReadManifest(mInstallDataFolder, manifest))
        return;
    manifest.state = InstallState::kFinished;
    WriteManifest(mInstallDataFolder, manifest);
}

void CorArchiveInstallerBase::SetArchive(Cor7zArchive* archive)
{
    mArchive = archive;
}

void CorArchiveInstallerBase::SetReport(InstallReport* report)
{
    mReport = report;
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
    if (!mArchive || mUserName.empty() || !mReport)
        return -1;
    // Every refusal comes before the first thing written, so that a refused
    // install leaves no trace.
    mTargetFolder = GetTargetFolderForArchive(mArchive, mArchive->GetGameName().c_str(), mUserName.c_str());
    mInstallDataFolder = TakeOwnedString(NewArchiveFolderPath(mArchive->GetFilePart(), mUserName.c_str()));
    if (mTargetFolder.empty() || mInstallDataFolder.empty() || !CanBeFolder(mTargetFolder)) {
        TellWhyThereIsNoTarget();
        return -1;
    }
    if (!IsGameInstalled(mArchive->GetGameName())) {
        SetStatusDetail(COR_GAME_NOT_INSTALLED, mArchive->GetGameName());
        return -1;
    }
    // Nothing goes where uninstalling would leave it.
    const std::string notRemovable =
        WhyUninstallWouldKeep(mTargetFolder, mArchive->GetFilePart(), mArchive->GetGameName());
    if (!notRemovable.empty()) {
        SetStatusDetail(COR_TARGET_NOT_REMOVABLE, mTargetFolder + ": " + notRemovable);
        return -1;
    }
    // Two archives under one name would mix their files and records.
    mHasIdentity = IdentityOfArchiveFile(mArchive->GetArchivePath(), mIdentity);
    if (mHasIdentity && IsNameOfAnotherArchive(mInstallDataFolder, mTargetFolder, mIdentity)) {
        SetStatusDetail(COR_NAME_TAKEN, mArchive->GetFilePart());
        return -1;
    }
    const std::string& game = mArchive->GetGameName();
    const std::string shared = PlacementKindOf(game).SharedFolder(game);
    mTargetIsShared = !shared.empty() && IsSamePath(shared, mTargetFolder);
    mSharedTargetExisted = mTargetIsShared && IsExistingFolder(mTargetFolder);
    mPlan = PlanPlacements();
    FindEntriesLeftOut();
    LeaveOutOwnerFile();
    if (mTargetIsShared)
        KeepDocumentsApart();
    KeepLastOfEachPlace();
    if (mTargetIsShared && !LeavesOthersFilesAlone())
        return -1;
    // move and copy cannot place, nor rmdir remove, what lies deeper than MAX_PATH.
    const std::string longest = LongestPlacedPath();
    if (longest.size() > kMaxPathLength) {
        SetStatusDetail(COR_PATH_TOO_LONG, longest);
        return -1;
    }
    // Extracted before anything is recorded: an archive that cannot be
    // extracted (a wrong password, a damaged file, a full disk) must neither
    // be listed as installed nor touch the records of an earlier install.
    const int extracted = Extract();
    if (extracted != 0)
        return extracted;
    // An install that cannot be recorded could never be listed or
    // uninstalled: nothing is placed. The target folder is made with the
    // placement.
    return WriteFirstRecords() ? 0 : -1;
}

int CorArchiveInstallerBase::Extract()
{
    if (!mReport->Phase(WorkPhase::kExtracting, 0, 100))
        return InstallReport::Cancelled();
    const long long entries = static_cast<long long>(mArchive->GetListedEntryCount());
    const SevenZipWatch watch([this, entries](const SevenZipWatch::Progress& progress) {
        return mReport->Phase(WorkPhase::kExtracting, progress.ExtractedPercent(entries), 100);
    });
    const int extracted = mArchive->ExtractOnce();
    if (watch.Stopped())
        return InstallReport::Cancelled();
    if (extracted != e7Z_OK) {
        if (const int cause = ExtractionFailureCause(watch.FailureCause()))
            SetStatusDetail(cause, mArchive->GetFilePart());
        return extracted;
    }
    // The last point at which a stop leaves nothing behind: nothing is
    // recorded yet.
    return mReport->Phase(WorkPhase::kExtracting, 100, 100) ? 0 : InstallReport::Cancelled();
}

int CorArchiveInstallerBase::ExtractionFailureCause(int toldByOutput) const
{
    // 7zr may take a missing password for damaged data; the listing told
    // which entries are encrypted.
    const char* password = mArchive->GetPassword();
    const bool withoutPassword = !password || !*password;
    if (withoutPassword && toldByOutput != COR_HEADERS_ENCRYPTED && mArchive->HasEncryptedEntry())
        return COR_PASSWORD_NEEDED;
    return toldByOutput;
}

void CorArchiveInstallerBase::TellWhyThereIsNoTarget() const
{
    const std::string fileName = mArchive->GetFilePart() ? mArchive->GetFilePart() : "";
    const int installAs = mArchive->GetInstallAsType();
    const std::string game = mArchive->GetGameName();
    if (installAs != eMOD_TYPE_MOD && installAs != eMOD_TYPE_BUNDLE && installAs != eMOD_TYPE_GOLDSRC_MOD)
        SetStatusDetail(COR_NOTHING_TO_INSTALL, fileName);
    else if (game.empty())
        SetStatusDetail(COR_UNKNOWN_GAME, fileName);
    else if (TakeOwnedString(CorStorePrefs::GetSteamFolder()).empty())
        SetStatusDetail(COR_NO_STEAM);
    else if (mTargetFolder.empty())
        SetStatusDetail(COR_GAME_NOT_INSTALLED, game);
}

bool CorArchiveInstallerBase::WriteFirstRecords()
{
    mRecordFilePath = TakeOwnedString(NewRecordFilePath(mInstallDataFolder.c_str()));
    mKeptRecordLines = ReadRecordLinesByPath(mRecordFilePath.c_str());
    if (!IsExistingFolder(mInstallDataFolder)) {
        MakeOwnFolders(FolderPartOf(mInstallDataFolder.c_str()));
        // The listing of installations skips hidden folders: a new one is
        // listed only once it holds its records and marker.
        if (CreateDirectoryA(mInstallDataFolder.c_str(), nullptr))
            SetFileAttributesA(mInstallDataFolder.c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    // Before the records: an install cut short from here on is never taken
    // for a finished one.
    if (!WriteManifest(mInstallDataFolder, PlannedManifest()))
        return false;
    // Another install of the same archive for the same user may be adding a
    // record at this moment: the file is then briefly open, which the
    // rewrite waits out.
    const std::string first = FreshRecordText(mTargetFolder.c_str());
    if (RewriteTextFileOwnBeside(mRecordFilePath.c_str(), first.c_str(), first.size()) != 0)
        return false;
    if (mHasIdentity)
        WriteArchiveIdentity(mInstallDataFolder, mIdentity);
    WriteInstallMarker(mInstallDataFolder.c_str(), mArchive->GetGameName().c_str(), MarkerModType(*mArchive));
    // Also a folder that an install killed before this point left hidden.
    const DWORD attributes = GetFileAttributesA(mInstallDataFolder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN))
        SetFileAttributesA(mInstallDataFolder.c_str(), attributes & ~FILE_ATTRIBUTE_HIDDEN);
    return true;
}

InstallManifest CorArchiveInstallerBase::PlannedManifest() const
{
    InstallManifest manifest = ManifestToContinue(mInstallDataFolder, mTargetFolder,
                                                  NewInstallationId(mUserName, mArchive->GetFilePart()));
    manifest.state = InstallState::kPlanned;
    manifest.target = mTargetFolder;
    return manifest;
}

int CorArchiveInstallerBase::PlaceFiles()
{
    const std::vector<std::string> postInstallFolders =
        mPostInstaller ? mPostInstaller->FoldersToWriteInto(mTargetFolder) : std::vector<std::string>();
    std::vector<FilePlacement> files;
    std::vector<ListedBytes> listed;
    std::vector<std::string> foldersMade = postInstallFolders;
    for (const Placement& planned : mPlan.placements) {
        files.push_back({planned.entry->GetPath(), planned.Path(), planned.onlyInsideAFolder});
        ListedBytes told;
        told.known = planned.entry->GetListedCrc(told.crc, told.size);
        listed.push_back(told);
        foldersMade.push_back(planned.folder);
    }
    const ExtractedPlacement placement(mArchive->GetExtractFolder(), files, {mTargetFolder});
    const std::vector<FilePlacement> asPlaced = placement.Placed();
    const int total = static_cast<int>(mPlan.placements.size());
    if (!mReport->Phase(WorkPhase::kPlacing, 0, total))
        return InstallReport::Cancelled();

    // Written before anything is placed, naming everything the start may
    // place: an install cut short leaves a manifest of what is on disk.
    InstallManifest manifest = ManifestBeforePlacing(mInstallDataFolder, mTargetFolder,
                                                     NewInstallationId(mUserName, mArchive->GetFilePart()), asPlaced,
                                                     mArchive->GetExtractFolder(), placement.Sources(), listed, foldersMade);
    manifest.state = InstallState::kPlanned;
    WriteManifest(mInstallDataFolder, manifest);
    mPlacementStarted = true;
    const std::vector<int> results = placement.Run(postInstallFolders, [&](size_t arrivedSoFar) {
        return mReport->Phase(WorkPhase::kPlacing, static_cast<long long>(arrivedSoFar), total);
    });
    const bool stopped = mReport->StopAsked();

    int placedCount = 0;
    bool complete = IsExistingFolder(mTargetFolder);
    std::vector<bool> arrived(results.size(), false);
    for (size_t i = 0; i < results.size(); ++i) {
        const Placement& planned = mPlan.placements[i];
        arrived[i] = results[i] == e7Z_OK;
        if (!arrived[i])
            complete = complete && planned.onlyInsideAFolder && results[i] == e7Z_REFUSED;
        // Recorded only when it is there: the records never name a file that
        // is not. A stopped install is taken back, except over a finished
        // earlier one, which stays with the maps it still has.
        const bool stays = arrived[i] || (stopped && mReplacesFinished && IsExistingPath(planned.Path()));
        if (planned.recordsMap && stays && (!stopped || mReplacesFinished))
            RecordPlacedMap(asPlaced[i].destination);
        if (arrived[i] && !stopped)
            mReport->Placed(++placedCount, total);
    }
    if (!mTargetIsShared)
        ClaimTargetFolder(manifest);
    if (stopped)
        return InstallReport::Cancelled();
    InstallManifest placed = ManifestAfterPlacing(manifest, asPlaced, arrived);
    placed.state = InstallState::kPlaced;
    WriteManifest(mInstallDataFolder, placed);
    return complete ? 0 : COR_INSTALL_INCOMPLETE;
}

int CorArchiveInstallerBase::FinishInstall()
{
    const int result = mPostInstaller ? mPostInstaller->PostInstall(mTargetFolder.c_str()) : 0;
    InstallManifest manifest;
    if (ReadManifest(mInstallDataFolder, manifest)) {
        FindRefusedPlacements(manifest);
        if (mPostInstaller)
            AddWrittenFiles(manifest, mPostInstaller->WrittenFiles());
        WriteManifest(mInstallDataFolder, manifest);
    }
    if (!mLeftOut.empty())
        TellEntriesLeftOut();
    if (result != 0)
        return result;
    return mLeftOut.empty() ? 0 : COR_INSTALL_INCOMPLETE;
}

void CorArchiveInstallerBase::SetPostInstaller(ICorArchivePostInstaller* postInstaller)
{
    mPostInstaller.reset(postInstaller);
}

bool CorArchiveInstallerBase::IsPlaceableMap(const Cor7zArchiveEntry* entry) const
{
    if (mArchive->GetModType() != eMOD_TYPE_BUNDLE)
        return true;
    return IsPlainMapName(MapNameOf(entry->GetFileName()).c_str());
}

void CorArchiveInstallerBase::AddPlacement(PlacementPlan& plan, const Cor7zArchiveEntry* entry,
                                           const std::string& folder, bool recordsMap)
{
    if (entry && entry->GetType() == e7Z_ENTRY_FILE && IsWindowsEntryPath(entry->GetPath()))
        plan.placements.push_back({entry, folder, recordsMap, !IsSafeEntryPath(entry->GetPath())});
}

std::string CorArchiveInstallerBase::FolderBelow(const std::string& folder, const std::string& relativePath)
{
    const std::string relativeFolder = FolderPartOf(relativePath.c_str());
    return relativeFolder.empty() ? folder : JoinPath(folder.c_str(), relativeFolder.c_str());
}

std::string CorArchiveInstallerBase::Placement::Path() const
{
    return JoinPath(folder.c_str(), entry->GetFileName().c_str());
}

CorArchiveInstallerBase::RecordFile CorArchiveInstallerBase::OpenRecordFile() const
{
    return RecordFile(mRecordFilePath.empty() ? nullptr : std::fopen(mRecordFilePath.c_str(), "a"));
}

std::string CorArchiveInstallerBase::LongestPlacedPath() const
{
    std::string longest;
    for (const Placement& placement : mPlan.placements)
        if (placement.folder.size() + 1 + placement.entry->GetFileName().size() > longest.size())
            longest = placement.Path();
    return longest;
}

void CorArchiveInstallerBase::KeepLastOfEachPlace()
{
    std::unordered_map<std::string, const Cor7zArchiveEntry*> later;
    std::vector<Placement> kept;
    for (auto placement = mPlan.placements.rbegin(); placement != mPlan.placements.rend(); ++placement) {
        const std::string path = placement->Path();
        const auto taken = later.emplace(AsciiLowerCased(path), placement->entry);
        if (taken.second)
            kept.push_back(*placement);
        else
            LogInstallNote("Replaced by a later file of the archive: \"" + std::string(placement->entry->GetPath()) +
                           "\" by \"" + taken.first->second->GetPath() + "\" at \"" + path + "\"");
    }
    mPlan.placements.assign(kept.rbegin(), kept.rend());
}

void CorArchiveInstallerBase::FindEntriesLeftOut()
{
    std::unordered_set<const Cor7zArchiveEntry*> planned;
    for (const Placement& placement : mPlan.placements)
        planned.insert(placement.entry);
    for (const Cor7zArchiveEntry* entry : mArchive->GetAllEntries()) {
        if (!entry || !entry->GetPath() || entry->GetType() != e7Z_ENTRY_FILE || planned.count(entry))
            continue;
        const char* reason = "no place for it in the archive's layout";
        if (!IsWindowsEntryPath(entry->GetPath()))
            reason = "no Windows file name, or one that leads out of the target folder";
        else if (EndsWithIgnoringCase(entry->GetPath(), ".bsp") && !IsPlaceableMap(entry))
            reason = "no plain map name, which a bundle's chapter and map list need";
        mLeftOut.push_back({entry->GetPath(), reason});
    }
}

void CorArchiveInstallerBase::LeaveOutOwnerFile()
{
    const std::string ownerFile = OwnerFilePathOf(mTargetFolder);
    auto& placements = mPlan.placements;
    placements.erase(std::remove_if(placements.begin(), placements.end(),
                                    [&](const Placement& placement) {
                                        if (!IsSamePath(placement.Path(), ownerFile))
                                            return false;
                                        LogInstallNote("Not placed: \"" + PrintableEntryPath(placement.entry->GetPath()) +
                                                       "\": the library keeps its own \"" + ownerFile + "\"");
                                        return true;
                                    }),
                     placements.end());
}

void CorArchiveInstallerBase::FindRefusedPlacements(const InstallManifest& manifest)
{
    std::unordered_set<std::string> arrived;
    for (const ManifestFile& file : manifest.files)
        arrived.insert(AsciiLowerCased(file.path));
    for (const Placement& placement : mPlan.placements)
        if (placement.onlyInsideAFolder && !arrived.count(AsciiLowerCased(placement.Path())))
            mLeftOut.push_back({placement.entry->GetPath(), "a name that cmd would expand, outside a folder moved whole"});
}

void CorArchiveInstallerBase::TellEntriesLeftOut() const
{
    std::string names;
    for (size_t i = 0; i < mLeftOut.size(); ++i) {
        const std::string name = PrintableEntryPath(mLeftOut[i].entryPath);
        LogInstallNote("Not placed: \"" + name + "\": " + mLeftOut[i].reason);
        if (i < kLeftOutNamesInMessage)
            names += (names.empty() ? "" : ", ") + name;
    }
    if (mLeftOut.size() > kLeftOutNamesInMessage)
        names += " and " + std::to_string(mLeftOut.size() - kLeftOutNamesInMessage) + " more";
    SetStatusDetail(COR_INCOMPLETE, "not placed: " + names);
}

void CorArchiveInstallerBase::KeepDocumentsApart()
{
    const std::string own = JoinPath(mTargetFolder.c_str(), mArchive->GetFilePart());
    for (Placement& placement : mPlan.placements)
        if (IsSamePath(placement.folder, mTargetFolder) && IsDocumentName(placement.entry->GetFileName()))
            placement.folder = own;
}

bool CorArchiveInstallerBase::LeavesOthersFilesAlone() const
{
    std::vector<std::string> paths;
    for (const Placement& placement : mPlan.placements)
        paths.push_back(placement.Path());
    TakenFile taken;
    if (!FindFileTakenByOthers(paths, mInstallDataFolder, taken))
        return true;
    const std::string installing = mArchive->GetFilePart() ? mArchive->GetFilePart() : "";
    SetStatusDetail(COR_FILE_TAKEN, installing + " would replace " + taken.path + ", which " + taken.owner +
                                                " placed");
    LogInstallNote("Not installed: " + installing + " would replace \"" + taken.path + "\", which " + taken.owner +
                   " placed");
    return false;
}

void CorArchiveInstallerBase::TellWhatTheGameNeedsToReadIt() const
{
    if (mTargetIsShared && !mSharedTargetExisted)
        SetStatusDetail(COR_OK, mArchive->GetGameName() + " reads " + mTargetFolder +
                                    " only when \"Allow custom addon content\" is set in its options");
}

void CorArchiveInstallerBase::RecordPlacedMap(const std::string& path) const
{
    // Opened for each record: the file stays free for a reinstall that
    // starts meanwhile.
    const RecordFile records = OpenRecordFile();
    const auto kept = mKeptRecordLines.find(AsciiLowerCased(path));
    if (kept != mKeptRecordLines.end())
        AppendRecordWithLines(records.get(), path.c_str(), kept->second);
    else
        AppendMapRecord(records.get(), path.c_str());
}
