// CorDownload: one file fetched over HTTP, its path in UTF-8.
#include <cstddef>
#include <string>

#include <curl/curl.h>

#include "CallProgress.h"
#include "DownloadWithStatus.h"
#include "ExportCall.h"
#include "StatusDetail.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// CorDownloadOptions as the first callers were built against it: through
// context. It never moves, whatever fields are appended.
constexpr size_t kFirstDownloadOptionsSize = offsetof(CorDownloadOptions, context) + sizeof(CorDownloadOptions::context);
static_assert(sizeof(void*) != 8 || kFirstDownloadOptionsSize == 40, "the first CorDownloadOptions had 40 bytes");

// DownloadFile's statuses as the second family's, each with its subject.
int DownloadStatus(int result, long httpStatus, const char* utf8Path)
{
    if (result == COR_OK || result == COR_TARGET_BUSY || result == COR_CANCELLED)
        return result;
    if (result == CURLE_HTTP_RETURNED_ERROR) {
        SetStatusDetail(COR_HTTP_ERROR, std::to_string(httpStatus));
        return COR_HTTP_ERROR;
    }
    if (result > 0) {
        SetStatusDetail(COR_DOWNLOAD_FAILED, curl_easy_strerror(static_cast<CURLcode>(result)));
        return COR_DOWNLOAD_FAILED;
    }
    // The part could not be made or could not replace the file.
    SetStatusDetail(COR_NOT_WRITTEN, utf8Path);
    return COR_NOT_WRITTEN;
}

int Download(const CorDownloadOptions& options)
{
    if (!options.url || !*options.url || !options.path || !*options.path)
        return COR_MISSING_ARGUMENT;
    AnsiText path;
    if (!ArgumentToAnsi(options.path, path))
        return COR_NOT_IN_CODE_PAGE;
    const CallProgress progress(options.progress, options.context);
    long httpStatus = 0;
    const int result = DownloadWithObserver(options.url, path.c_str(), progress.Observer(), &httpStatus);
    return DownloadStatus(result, httpStatus, options.path);
}

} // namespace

int CorDownload(const CorDownloadOptions* options)
{
    return GuardedCall([&]() -> int {
        CorDownloadOptions read;
        const int status = ReadOptions(options, kFirstDownloadOptionsSize, read);
        return status != COR_OK ? status : Download(read);
    });
}
