#pragma once

#include <string>

#include "ICorArchiveInstaller.h"

// The installer for an archive, configured and given its post-installer:
// structured for mods, GoldSrc mods and proper bundles, unstructured for the
// rest; the post-installer by engine (application id above 219: Source) and
// by whether the archive is a bundle. The caller owns the result.
ICorArchiveInstaller* CreateArchiveInstaller(Cor7zArchive* archive, InstallProgressCallback callback,
                                             InstallProgress* context, const std::string& password,
                                             const std::string& userName);
