#pragma once

#include <string>

#include "ICorArchivePostInstaller.h"

class Cor7zArchive;

// Holds the installed archive and, once PostInstall ran, the install folder.
// Every concrete post-installer runs this PostInstall first.
class CorArchivePostInstallerBase : public ICorArchivePostInstaller {
public:
    ~CorArchivePostInstallerBase() override = default;
    // Stores folder. @return 0
    int PostInstall(const char* folder) override;

    // Not owned: the archive belongs to the install call and outlives the run.
    void SetArchive(Cor7zArchive* archive) { mArchive = archive; }

protected:
    std::string mInstallFolder;
    Cor7zArchive* mArchive = nullptr;
};
