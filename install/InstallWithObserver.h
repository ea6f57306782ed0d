#pragma once

#include "WorkProgress.h"

// InstallArchive reporting its phases to observer (listing, extracting,
// placing with placed and total entries, finishing), which can stop it at
// the next safe point: COR_CANCELLED, with nothing half-done listed. The
// cause of a failure is kept for CorLastStatus.
int InstallArchiveWithObserver(const char* archivePath, const char* userName, const char* password,
                               const WorkObserver& observer);
