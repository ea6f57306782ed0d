#pragma once

#include "WorkProgress.h"
#include "corworks.h"

// DownloadFile reporting to observer after every piece on disk
// (kDownloading: the bytes of the file so far, a continued part's included,
// and the whole size or -1), which can stop it: COR_CANCELLED, the part
// kept for the next download as after a failure. httpStatus (optional)
// receives the HTTP status of the last answer (0 when no answer came), for
// a caller that explains a failure in words.
int DownloadWithObserver(const char* url, const char* path, const WorkObserver& observer, long* httpStatus);
