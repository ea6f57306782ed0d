#pragma once

#include <string>

// UninstallArchive once the installation's marker has told its game and
// kind; for an install that undoes itself before it wrote its marker. The
// same statuses as UninstallArchive (0, COR_UNINSTALL_INCOMPLETE,
// COR_UNINSTALL_MANIFEST_UNREADABLE; -1 when the names make no path), and
// the same rules: an installation with a manifest, in any state, loses
// every file the manifest proves it placed; its records go only once that
// is gone.
int RemoveInstallation(const std::string& installedName, const std::string& user, const std::string& game,
                       bool isMapInstall);
