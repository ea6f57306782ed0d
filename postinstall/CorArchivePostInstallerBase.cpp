/*
 * Keeps the install folder for the derived post-installers, which build their paths from it.
 */
#include "CorArchivePostInstallerBase.h"

int CorArchivePostInstallerBase::PostInstall(const char* folder)
{
    mInstallFolder = folder ? folder : "";
    return 0;
}
