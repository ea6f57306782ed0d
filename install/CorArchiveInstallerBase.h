#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "ICorArchiveInstaller.h"
#include "ICorArchivePostInstaller.h"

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
    void SetProgressCallback(InstallProgressCallback callback, InstallProgress* context) override;
    void SetUserName(const std::string& userName) override;
    void SetPassword(const std::string& password) override;

    // @return 0; -1 without archive, for a user name or archive file name
    //         that is no plain folder name, or without a target folder (which
    //         an archive of type 0 or 5 never has); the failed extraction's
    //         status. Nothing is written before all of these passed.
    virtual int PrepareInstall();
    // @return 0, or the failed extraction's status (the run stops there).
    virtual int PlaceFiles() = 0;
    // @return the post-installer's result, 0 without one.
    virtual int FinishInstall();

    // Takes ownership; destroys the post-installer held before.
    void SetPostInstaller(ICorArchivePostInstaller* postInstaller);

protected:
    struct FileCloser {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    using RecordFile = std::unique_ptr<FILE, FileCloser>;

    // Copies one entry into folder; placed tells whether it arrived (a name
    // refused, a target that is no folder or a failed copy leave it out).
    // @return 0, or the failed extraction's status, on which the caller stops.
    int PlaceEntry(const Cor7zArchiveEntry* entry, const std::string& folder, bool& placed) const;
    // The notification after each entry that arrived: placed of total, cut
    // toward zero; only with both a callback and a context.
    void NotifyPlaced(int placed, int total) const;
    // Opened for appending in text mode; null when it cannot be opened.
    RecordFile OpenRecordFile() const;

    Cor7zArchive* mArchive = nullptr;
    std::string mUserName;
    std::string mRecordFilePath;
    std::string mInstallDataFolder;
    std::string mTargetFolder;
    std::string mPassword;
    InstallProgressCallback mProgressCallback = nullptr;
    InstallProgress* mProgressContext = nullptr;
    std::unique_ptr<ICorArchivePostInstaller> mPostInstaller;

private:
    // Start and end: the context gets the value when set, the callback is
    // called when set (with a null context too).
    void NotifyBoundary(int percent) const;
};
