#include "CallDownload.h"

#include <curl/curl.h>

#include "DownloadWithStatus.h"
#include "FileDigest.h"
#include "StatusDetail.h"
#include "Utf8Boundary.h"
#include "corworks.h"

int CallDownload(const char* url, const std::string& path, const CallProgress& progress)
{
    long httpStatus = 0;
    const int result = DownloadWithObserver(url, path.c_str(), progress.Observer(), &httpStatus);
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
    SetStatusDetail(COR_NOT_WRITTEN, AnsiToUtf8(path));
    return COR_NOT_WRITTEN;
}

int ReadCallSha256(const char* utf8Sha256, std::string& sha256)
{
    if (!utf8Sha256)
        return COR_OK;
    sha256 = NormalisedSha256(utf8Sha256);
    if (sha256.empty()) {
        SetStatusDetail(COR_MISSING_ARGUMENT, "sha256");
        return COR_MISSING_ARGUMENT;
    }
    return COR_OK;
}

int CheckCallSha256(const std::string& sha256, const std::string& path)
{
    if (sha256.empty())
        return COR_OK;
    const std::string actual = FileSha256(path);
    if (actual.empty()) {
        SetStatusDetail(COR_NO_SUCH_FILE, AnsiToUtf8(path));
        return COR_NO_SUCH_FILE;
    }
    if (actual != sha256) {
        SetStatusDetail(COR_SHA256_MISMATCH, actual);
        return COR_SHA256_MISMATCH;
    }
    return COR_OK;
}
