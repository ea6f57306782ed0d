#pragma once

#include "WorkProgress.h"

// InstallArchive of the archive under installedName (a plain file name that
// stands for the archive's own in its installed name and its game prefix;
// null: its own), which is neither copied nor renamed, reporting its phases
// to observer (listing, extracting, placing with placed and total entries,
// finishing), which can stop it at the next safe point: COR_CANCELLED.
// Stopped before it finishes, the install removes what it placed and leaves
// nothing listed, except over an earlier installation of the same archive
// that it had begun to replace, which stays listed as incomplete
// (uninstalled whole, or completed by another install). The cause of a
// failure is kept for CorLastStatus.
int InstallArchiveAsWithObserver(const char* archivePath, const char* installedName, const char* userName,
                                 const char* password, const WorkObserver& observer);
