#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveIdentity.h"
#include "ICorArchiveInstaller.h"
#include "ICorArchivePostInstaller.h"
#include "InstallManifest.h"

class Cor7zArchiveEntry;

// The folder an archive is installed into, named after the archive's file:
// in the Source mods folder for install-as type 3, beside the game's content
// folder for 4 and 6. Empty for every other type, a missing argument, or a
// game without a root folder.
std::string GetTargetFolderForArchive(const Cor7zArchive* archive, const char* gameName, const char* userName);

// Holds the steps common to all installers so that a derived installer only
// decides where content goes (PlaceFiles). Not reentrant: one install at a time.
class CorArchiveInstallerBase : public ICorArchiveInstaller {
public:
    ~CorArchiveInstallerBase() override;

    int Install() override;
    void SetArchive(Cor7zArchive* archive) override;
    void SetReport(InstallReport* report) override;
    void SetUserName(const std::string& userName) override;
    void SetPassword(const std::string& password) override;

    // Plans the placement, extracts the archive and writes the records: the
    // record file holds the target folder only (a reinstall replaces the
    // user's records, keeping the played date and rating of each map placed
    // again) and the marker is there before the first file is placed, so an
    // install cut short can still be uninstalled. Of two files for one
    // place the later is planned, and the log says so.
    // @return 0; -1 without archive or report, for a user name or archive
    //         file name that is no plain folder name, without a target folder
    //         (which an archive of type 0 or 5 never has, nor a game folder
    //         with a file in the way), for a game Steam has not installed,
    //         for an installed name that an installation of another archive
    //         holds, or when a placed path would reach 260
    //         characters; the failed extraction's status (also
    //         COR_INSTALL_EXTRACT_FAILED for encrypted entries without a
    //         password); COR_CANCELLED when the report was asked to stop.
    //         Nothing is written before all of these passed; the cause of
    //         a refusal is kept (SetStatusDetail) where it is known.
    virtual int PrepareInstall();
    // Makes the target folder and moves the planned files into place from
    // the extract folder (whole folders where the layout allows), recording
    // each map that arrived. The manifest says "planned" before the first
    // file is placed and "placed" once all are. A stop asked meanwhile ends
    // the placing start within a fifth of a second.
    // @return 0; COR_INSTALL_INCOMPLETE when a planned file did not arrive;
    //         COR_CANCELLED when stopped (the manifest then names everything
    //         the placement may have placed).
    virtual int PlaceFiles();
    // Runs the post-installer and puts what it wrote on the manifest with
    // its final bytes (the manifest is written again). An entry of the
    // archive that was not placed is named in the log and in the cause.
    // @return COR_INSTALL_INCOMPLETE when an entry was not placed; else the
    //         post-installer's result, 0 without one.
    virtual int FinishInstall();

    // Takes ownership; destroys the post-installer held before.
    void SetPostInstaller(ICorArchivePostInstaller* postInstaller);

protected:
    // One file entry placed into folder under its own name; recordsMap for
    // the maps the install records.
    struct Placement {
        const Cor7zArchiveEntry* entry;
        std::string folder;
        bool recordsMap;
        bool onlyInsideAFolder; // a name no command line may carry

        std::string Path() const;
    };
    struct PlacementPlan {
        std::vector<Placement> placements;
    };
    // Where each entry goes; decided before anything is written.
    virtual PlacementPlan PlanPlacements() const = 0;
    // True for an entry that a bundle may place as a map: a plain map name
    // (its chapter configuration and map list carry the name).
    bool IsPlaceableMap(const Cor7zArchiveEntry* entry) const;
    // Adds a file entry to the plan unless its name cannot be placed as it
    // is written (IsWindowsEntryPath); a folder comes with the files inside
    // it. A name that no command line may carry is placed only inside a
    // folder moved whole. An entry left out makes the install incomplete.
    static void AddPlacement(PlacementPlan& plan, const Cor7zArchiveEntry* entry, const std::string& folder,
                             bool recordsMap);
    // The folder below folder that a file at relativePath lies in.
    static std::string FolderBelow(const std::string& folder, const std::string& relativePath);

    Cor7zArchive* mArchive = nullptr;
    std::string mUserName;
    std::string mRecordFilePath;
    std::string mInstallDataFolder;
    std::string mTargetFolder;
    std::string mPassword;
    InstallReport* mReport = nullptr;
    std::unique_ptr<ICorArchivePostInstaller> mPostInstaller;

private:
    struct FileCloser {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    using RecordFile = std::unique_ptr<FILE, FileCloser>;

    // What an earlier install of the same archive for the same user left,
    // read before this one writes anything.
    struct EarlierInstallation {
        bool finished = false; // listed as installed
        bool hasManifest = false;
        InstallManifest manifest;
        std::string records;
    };
    EarlierInstallation ReadEarlierInstallation() const;
    // A stop before finishing: the records and manifest of a finished
    // earlier installation are put back when nothing was placed yet; over
    // one whose files the placement began to replace, the installation stays
    // as it is, listed as incomplete (its manifest names everything either
    // install placed); otherwise everything the install placed and recorded
    // is removed by its manifest.
    // @return COR_CANCELLED.
    int TakeBack(const EarlierInstallation& earlier);
    // The extracted files that were not placed go in a removal that runs
    // meanwhile: removing thousands of them in-process would hold the caller
    // for a second or more after a stop.
    void RemoveExtractFolderMeanwhile() const;
    // The manifest says "finished", with whatever finishing added to it.
    void MarkFinished() const;

    // Opened for appending in text mode; null when it cannot be opened.
    RecordFile OpenRecordFile() const;
    // Extracts the archive once, watched by the report: encrypted entries
    // without a password are refused before 7zr extracts anything, and a
    // stop ends 7zr and removes what it extracted.
    int Extract();
    // The cause of a failed extraction, from what 7zr wrote (toldByOutput,
    // 0 when it told none) and, without a password, whether entries are
    // encrypted.
    int ExtractionFailureCause(int toldByOutput) const;
    // The cause of an archive without a target folder, kept for the caller.
    void TellWhyThereIsNoTarget() const;
    // The longest path that placing the plan makes.
    std::string LongestPlacedPath() const;
    // Makes the archive folder (hidden until its record file and marker are
    // there, so that it is never listed without them), writes a manifest
    // that says "planned" and replaces its record file by one naming the
    // target folder. False when the records cannot be written.
    bool WriteFirstRecords();
    // The manifest before anything is placed: ManifestToContinue, planned.
    InstallManifest PlannedManifest() const;
    // Of placements for the same path, keeps the last.
    void KeepLastOfEachPlace();
    // Every file entry of the archive that the plan does not place, with why.
    void FindEntriesLeftOut();
    // The owner file of the target folder is the library's own: a file of
    // the archive at its place is left out (and logged).
    void LeaveOutOwnerFile();
    // The planned files that may go only inside a folder moved whole and
    // did not arrive, by the manifest of what arrived.
    void FindRefusedPlacements(const InstallManifest& manifest);
    // Logs each entry left out and keeps their names as the cause.
    void TellEntriesLeftOut() const;
    // The record of a map placed at path, with the lines it had before a reinstall.
    void RecordPlacedMap(const std::string& path) const;
    // In the shared target the archive's documents for people go into a
    // folder named after the installation, beside no other pack's.
    void KeepDocumentsApart();
    // False, with the status detail set, when a placement would replace a
    // file in the shared target that this installation did not place.
    bool LeavesOthersFilesAlone() const;
    // After the first install into the shared target: what the game needs
    // to read it, as the status detail of the success.
    void TellWhatTheGameNeedsToReadIt() const;

    PlacementPlan mPlan;
    // An entry of the archive that is not placed, and why.
    struct LeftOut {
        std::string entryPath;
        const char* reason;
    };
    std::vector<LeftOut> mLeftOut;
    // The archive's identity, recorded with the installation (when it
    // could be read).
    ArchiveIdentity mIdentity;
    bool mHasIdentity = false;
    // The placing start ran (to its end or until it was stopped).
    bool mPlacementStarted = false;
    // Over a finished earlier installation a stopped placement keeps what it
    // replaced recorded, since it stays.
    bool mReplacesFinished = false;
    // Played date, rating and reserved lines of the records an earlier
    // install left, by lower-cased path.
    std::map<std::string, std::string> mKeptRecordLines;
    // The target is the folder every installation of the game shares: it
    // is never claimed, and no file of another is replaced in it.
    bool mTargetIsShared = false;
    // The shared target was there before this install.
    bool mSharedTargetExisted = false;
};
