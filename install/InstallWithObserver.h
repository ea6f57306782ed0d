#pragma once

#include "WorkProgress.h"

// InstallArchive reporting its phases to observer (listing, extracting,
// placing with placed and total entries, finishing), which can stop it at
// the next safe point: COR_CANCELLED. Stopped before its files are placed,
// the install leaves nothing; stopped while they are placed, it finishes
// the placement and stops before the mod's own files, listed with what it
// placed, which uninstalls whole. The cause of a failure is kept for
// CorLastStatus.
int InstallArchiveWithObserver(const char* archivePath, const char* userName, const char* password,
                               const WorkObserver& observer);

// The same for the archive installed under installedName (a plain file name
// that stands for the archive's own in its installed name and its game
// prefix; null: its own), which is neither copied nor renamed.
int InstallArchiveAsWithObserver(const char* archivePath, const char* installedName, const char* userName,
                                 const char* password, const WorkObserver& observer);
