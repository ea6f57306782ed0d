// DownloadFile: one file fetched over HTTP(S) with libcurl, in two requests:
// a body-less one that learns the size, then the transfer, which reports
// progress after every piece it has put on disk. The transfer goes into a
// file of its own beside the target, which takes the target's place only
// when the whole file arrived: a failed download leaves the previous file.
#include <curl/curl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "DownloadContext.h"
#include "DownloadWithStatus.h"
#include "PathRules.h"
#include "corworks.h"

namespace {

const char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 6.2; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/32.0.1667.0 "
    "Safari/537.36";

// How long a transfer may wait: for the connection (the TLS handshake
// included), and while fewer than about 1,000 bytes arrive a minute. The
// environment variable COR_TEST_DOWNLOAD_SECONDS (1 to 30) shortens both to
// that many seconds, so that tests of stalling servers end quickly.
struct DownloadLimits {
    long connectSeconds;
    long lowSpeedSeconds;
    long lowSpeedBytesPerSecond;
};

// A redirect loop would otherwise be followed for as long as the server likes.
constexpr long kMaxRedirects = 10;

struct CurlCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;

constexpr long kReceiveBufferBytes = 512 * 1024;

// What both requests share: without the time limits a server that accepts
// and never answers, or sends a byte now and then, holds the call forever.
void SetRequestOptions(CURL* handle, const char* url, const DownloadLimits& limits)
{
    curl_easy_setopt(handle, CURLOPT_URL, url);
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
}

// The announced size of the file at url; -1 when the request fails or the
// server gives none.
curl_off_t LearnDownloadSize(const char* url, const DownloadLimits& limits)
{
    CurlHandle probe(curl_easy_init());
    if (!probe)
        return -1;
    SetRequestOptions(probe.get(), url, limits);
    curl_easy_setopt(probe.get(), CURLOPT_NOBODY, 1L);
    curl_off_t size = -1;
    if (curl_easy_perform(probe.get()) != CURLE_OK ||
        curl_easy_getinfo(probe.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK)
        return -1;
    return size;
}

// libcurl calls its write function through its own pointer type.
size_t ReceivePiece(char* data, size_t size, size_t count, void* context)
{
    return WriteDownloadData(data, size, count, static_cast<DownloadContext*>(context));
}

// A folder or a read-only file cannot be replaced: that is known before any
// transfer. An absent target is fine.
bool CanReplace(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes == INVALID_FILE_ATTRIBUTES ||
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

// A new file of a unique name in the target's folder (so that the final
// move stays on one volume); "" when the folder cannot take one.
std::string NewPartFileBeside(const char* path)
{
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return "";
    std::string folder(full, length);
    folder.erase(folder.find_last_of('\\') + 1);
    char part[MAX_PATH];
    return GetTempFileNameA(folder.c_str(), "cor", 0, part) != 0 ? std::string(part) : std::string();
}

// Everything received reaches the disk before the file takes the target's
// place, so that a crash leaves the old file or the whole new one.
bool CloseToDisk(FILE* file)
{
    const bool flushed = std::fflush(file) == 0 &&
                         FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != 0;
    return std::fclose(file) == 0 && flushed;
}

long SecondsFromEnvironment()
{
    char value[16];
    const DWORD length = GetEnvironmentVariableA("COR_TEST_DOWNLOAD_SECONDS", value, sizeof value);
    if (length == 0 || length >= sizeof value)
        return 0;
    const long seconds = std::strtol(value, nullptr, 10);
    return seconds >= 1 && seconds <= 30 ? seconds : 0;
}

DownloadLimits CurrentDownloadLimits()
{
    // libcurl measures a rate: 17 bytes a second is about 1,000 a minute.
    DownloadLimits limits = {30, 60, 17};
    if (const long seconds = SecondsFromEnvironment()) {
        limits.connectSeconds = seconds;
        limits.lowSpeedSeconds = seconds;
    }
    return limits;
}

} // namespace

int DownloadFileWithStatus(const char* url, const char* path, InstallProgressCallback callback, int tag,
                           long* httpStatus)
{
    if (httpStatus)
        *httpStatus = 0;
    if (!url || !*url || !path || !FitsPathLength({path}))
        return -1;
    curl_global_init(CURL_GLOBAL_ALL);
    const DownloadLimits limits = CurrentDownloadLimits();
    const curl_off_t expected = LearnDownloadSize(url, limits);

    CurlHandle transfer(curl_easy_init());
    if (!transfer)
        return CURLE_FAILED_INIT;
    SetRequestOptions(transfer.get(), url, limits);
    curl_easy_setopt(transfer.get(), CURLOPT_WRITEFUNCTION, ReceivePiece);
    // libcurl's default 16 KB pieces cost a receive call each, which under
    // Wine holds a transfer to a fraction of what the line carries.
    curl_easy_setopt(transfer.get(), CURLOPT_BUFFERSIZE, kReceiveBufferBytes);

    const std::string partPath = CanReplace(path) ? NewPartFileBeside(path) : std::string();
    FILE* file = partPath.empty() ? nullptr : std::fopen(partPath.c_str(), "wb");
    if (!file) {
        if (!partPath.empty())
            DeleteFileA(partPath.c_str());
        return -1;
    }
    DownloadContext context = {file, nullptr, 0, expected, callback, {tag, 0}};
    context.percentTarget = &context.progress.percent;

    curl_easy_setopt(transfer.get(), CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(transfer.get(), CURLOPT_NOBODY, 0L);
    curl_easy_setopt(transfer.get(), CURLOPT_HTTPGET, 1L);
    // An error page is no download: a 4xx or 5xx answer ends the transfer
    // with CURLE_HTTP_RETURNED_ERROR before anything is written.
    curl_easy_setopt(transfer.get(), CURLOPT_FAILONERROR, 1L);

    CURLcode result = curl_easy_perform(transfer.get());
    if (httpStatus)
        curl_easy_getinfo(transfer.get(), CURLINFO_RESPONSE_CODE, httpStatus);
    transfer.reset();
    if (!CloseToDisk(file) && result == CURLE_OK)
        result = CURLE_WRITE_ERROR;
    if (result == CURLE_OK && MoveFileExA(partPath.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return CURLE_OK;
    DeleteFileA(partPath.c_str());
    // A whole file that cannot take the target's place was not written either.
    return result == CURLE_OK ? -1 : result;
}

int DownloadFile(const char* url, const char* path, InstallProgressCallback callback, int tag)
{
    return DownloadFileWithStatus(url, path, callback, tag, nullptr);
}

int DownloadWithObserver(const char* url, const char* path, const WorkObserver& observer, long* httpStatus)
{
    (void)observer;
    return DownloadFileWithStatus(url, path, nullptr, 0, httpStatus);
}
