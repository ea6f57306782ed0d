#pragma once

#include "WorkProgress.h"
#include "corworks.h"

// DownloadFile, also telling the HTTP status of the last answer (0 when no
// answer came), for a caller that explains a failure in words.
int DownloadFileWithStatus(const char* url, const char* path, InstallProgressCallback callback, int tag,
                           long* httpStatus);

// The same download reporting to observer (kDownloading: the bytes of the
// file so far, the whole size or -1), which can stop it: COR_CANCELLED.
int DownloadWithObserver(const char* url, const char* path, const WorkObserver& observer, long* httpStatus);
