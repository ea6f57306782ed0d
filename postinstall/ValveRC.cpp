/*
 * Gives an installed mod an empty start-up script where it has none. CreateValveRC finds the
 * folder from the archive's install record and hands it to CreateValveRCInFolder, which ignores an
 * empty folder, so an archive without a record changes nothing.
 */
#include "ValveRC.h"

#include <windows.h>

#include <string>

#include "CorOSServices.h"
#include "InstalledFolder.h"
#include "PathRules.h"
#include "corworks.h"

void CreateValveRCInFolder(const char* folder)
{
    if (!folder || !*folder)
        return;
    const std::string cfgFolder = std::string(folder) + "\\cfg";
    CorOSServices::Mkdir(cfgFolder.c_str());
    // CREATE_NEW fails on an existing file, which is thus never opened for writing.
    HANDLE script = CreateFileA((cfgFolder + "\\valve.rc").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // The handle is invalid when the script already exists or could not be made; then there is
    // nothing to close.
    if (script != INVALID_HANDLE_VALUE)
        CloseHandle(script);
}

void CreateValveRC(const char* installedName)
{
    if (!FitsPathLength({installedName}))
        return;
    CreateValveRCInFolder(GetInstalledFolderForArchive(installedName).c_str());
}
