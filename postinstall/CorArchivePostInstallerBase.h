#pragma once

#include <string>
#include <vector>

#include "ICorArchivePostInstaller.h"

class Cor7zArchive;

// Holds the installed archive and, once PostInstall ran, the install folder.
// Every concrete post-installer runs this PostInstall first.
class CorArchivePostInstallerBase : public ICorArchivePostInstaller {
public:
    ~CorArchivePostInstallerBase() override = default;
    // Stores folder and forgets the files an earlier run wrote. @return 0
    int PostInstall(const char* folder) override;
    std::vector<std::string> WrittenFiles() const override { return mWritten; }

    // Not owned: the archive belongs to the install call and outlives the run.
    void SetArchive(Cor7zArchive* archive) { mArchive = archive; }

protected:
    // Notes path as written; "" (nothing written) is left out.
    void NoteWritten(const std::string& path);

    std::string mInstallFolder;
    Cor7zArchive* mArchive = nullptr;

private:
    std::vector<std::string> mWritten;
};
