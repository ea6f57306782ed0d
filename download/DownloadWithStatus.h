#pragma once

#include "corworks.h"

// DownloadFile, also telling the HTTP status of the last answer (0 when no
// answer came), for a caller that explains a failure in words.
int DownloadFileWithStatus(const char* url, const char* path, InstallProgressCallback callback, int tag,
                           long* httpStatus);

// How long a transfer may wait: for the connection (the TLS handshake
// included), and while fewer than about 1,000 bytes arrive a minute. The
// environment variable COR_TEST_DOWNLOAD_SECONDS (1 to 30) shortens both to
// that many seconds, so that tests of stalling servers end quickly.
struct DownloadLimits {
    long connectSeconds;
    long lowSpeedSeconds;
    long lowSpeedBytesPerSecond;
};
DownloadLimits CurrentDownloadLimits();
