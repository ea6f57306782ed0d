// InstallArchive: one downloaded archive installed for one Steam user.
#include <memory>
#include <utility>

#include "ArchiveInstallerFactory.h"
#include "ContentGame.h"
#include "Cor7zArchive.h"
#include "InstallReport.h"
#include "InstallWithObserver.h"
#include "PathRules.h"
#include "SevenZipWatch.h"
#include "StatusDetail.h"
#include "corworks.h"

// A failed extraction reaches the caller as the archive reported it.
static_assert(int{e7Z_EXTRACT_FAILED} == COR_INSTALL_EXTRACT_FAILED, "InstallArchive's status");

namespace {

// An archive as 7zr listed it under the report's eyes.
struct Listing {
    std::unique_ptr<Cor7zArchive> archive;
    bool stopped;     // the report was asked to stop meanwhile
    bool failed;      // 7zr could not list it
    int failureCause; // what 7zr said about it, 0 when nothing known
};

Listing ListArchive(const char* archivePath, const char* installedName, const char* password,
                    InstallReport& report)
{
    const SevenZipWatch watch(
        [&report](const SevenZipWatch::Progress&) { return report.Phase(WorkPhase::kListing, 0, -1); });
    std::unique_ptr<Cor7zArchive> archive(new Cor7zArchive(archivePath, password, installedName));
    return {std::move(archive), watch.Stopped(), watch.Failed(), watch.FailureCause()};
}

// Reading the maps extracts them: a stop meanwhile ends 7zr at once.
ContentGameGuess GuessGameWatched(const Cor7zArchive& archive, InstallReport& report, long long entries)
{
    const SevenZipWatch watch([&report, entries](const SevenZipWatch::Progress&) {
        return report.Phase(WorkPhase::kListing, entries, entries);
    });
    return GuessGameFromContent(archive);
}

// The one way of every entry.
int Install(const char* archivePath, const char* installedName, const char* userName, const char* password,
            InstallReport& report)
{
    ClearStatusDetail();
    if (!archivePath || !*archivePath || !userName || !*userName)
        return -1;
    if (installedName && !IsPlainFolderName(installedName))
        return -1;
    // The user name becomes a folder of the install-data tree: it must be
    // one plain folder name, or the records would land elsewhere.
    if (!IsPlainFolderName(userName)) {
        SetStatusDetail(COR_UNKNOWN_USER, userName);
        return -1;
    }
    if (!FitsPathLength({archivePath, installedName, userName})) {
        SetStatusDetail(COR_PATH_TOO_LONG, archivePath);
        return -1;
    }
    report.Start();
    if (!report.Phase(WorkPhase::kListing, 0, -1))
        return InstallReport::Cancelled();
    Listing listing = ListArchive(archivePath, installedName, password, report);
    // Under load Wine now and then loses a start of 7zr or its output: a
    // listing that failed without a word from 7zr is asked for once more
    // before the archive is taken for one that cannot be read.
    if (listing.failed && !listing.failureCause && !listing.stopped)
        listing = ListArchive(archivePath, installedName, password, report);
    if (listing.stopped)
        return InstallReport::Cancelled();
    // A damaged or locked archive is not one that holds nothing.
    if (listing.failureCause) {
        SetStatusDetail(listing.failureCause, listing.archive->GetFilePart());
        return COR_INSTALL_EXTRACT_FAILED;
    }
    const long long entries = static_cast<long long>(listing.archive->GetAllEntries().size());
    if (!report.Phase(WorkPhase::kListing, entries, entries))
        return InstallReport::Cancelled();
    if (listing.failed)
        return -1;
    // The installer is chosen by the game's engine: the game comes first.
    const ContentGameGuess guess = GuessGameWatched(*listing.archive, report, entries);
    if (report.StopAsked())
        return InstallReport::Cancelled();
    if (!guess.Refusal().empty()) {
        SetStatusDetail(COR_GAME_UNDECIDED, guess.Refusal());
        return -1;
    }
    if (!guess.Game().empty())
        listing.archive->SetGameFromContent(guess.Game());
    // Destroyed before the archive: the post-installer reads it to the end.
    const std::unique_ptr<ICorArchiveInstaller> installer(
        CreateArchiveInstaller(listing.archive.get(), &report, password ? password : "", userName));
    return installer->Install();
}

} // namespace

int InstallArchive(const char* archivePath, const char* userName, const char* password,
                   InstallProgressCallback callback, InstallProgress* context)
{
    InstallReport report(callback, context, nullptr);
    return Install(archivePath, nullptr, userName, password, report);
}

int InstallArchiveAsWithObserver(const char* archivePath, const char* installedName, const char* userName,
                                 const char* password, const WorkObserver& observer)
{
    InstallReport report(nullptr, nullptr, observer);
    return Install(archivePath, installedName, userName, password, report);
}
