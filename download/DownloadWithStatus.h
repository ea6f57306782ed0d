#pragma once

#include "corworks.h"

// DownloadFile, also telling the HTTP status of the last answer (0 when no
// answer came), for a caller that explains a failure in words.
int DownloadFileWithStatus(const char* url, const char* path, InstallProgressCallback callback, int tag,
                           long* httpStatus);
