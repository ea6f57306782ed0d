/*
 * Each run starts with an empty list, which concrete installers fill with the paths they wrote.
 */
#include "CorArchivePostInstallerBase.h"

int CorArchivePostInstallerBase::PostInstall(const char* folder)
{
    mInstallFolder = folder ? folder : "";
    mWritten.clear();
    return 0;
}

void CorArchivePostInstallerBase::NoteWritten(const std::string& path)
{
    if (!path.empty())
        mWritten.push_back(path);
}
