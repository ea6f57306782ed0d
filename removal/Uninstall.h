#pragma once

#include <string>

#include "WorkProgress.h"

// UninstallArchive once the installation's marker has told its game and
// kind; for an install that undoes itself before it wrote its marker. The
// same statuses as UninstallArchive (0, COR_UNINSTALL_INCOMPLETE,
// COR_UNINSTALL_MANIFEST_UNREADABLE; -1 when the names make no path), and
// the same rules: an installation with a manifest, in any state, loses
// every file the manifest proves it placed; its records go only once that
// is gone.
// observer hears the removal: WorkPhase::kRemoving, the files removed of
// those to remove, first 0 of them; asked to stop at that first report,
// nothing is removed and the status is COR_CANCELLED. Once files are
// removed, the removal runs to its end.
int RemoveInstallation(const std::string& installedName, const std::string& user, const std::string& game,
                       bool isMapInstall, const WorkObserver& observer = {});

// UninstallArchive whose removal observer hears, as RemoveInstallation's does.
int UninstallArchiveObserved(const char* installedName, const char* user, const WorkObserver& observer);
