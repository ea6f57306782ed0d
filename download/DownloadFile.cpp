// DownloadFile: one file fetched over HTTP(S) with libcurl, in two requests:
// a body-less one that learns the size, then the transfer, which reports
// progress after every piece it has put on disk.
#include <curl/curl.h>

#include <cstdio>
#include <memory>

#include "DownloadContext.h"
#include "corworks.h"

namespace {

const char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 6.2; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/32.0.1667.0 "
    "Safari/537.36";

struct CurlCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;

// The announced size of the file at url; -1 when the request fails or the
// server gives none.
curl_off_t LearnDownloadSize(const char* url)
{
    CurlHandle probe(curl_easy_init());
    if (!probe)
        return -1;
    curl_easy_setopt(probe.get(), CURLOPT_URL, url);
    curl_easy_setopt(probe.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(probe.get(), CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(probe.get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(probe.get(), CURLOPT_FOLLOWLOCATION, 1L);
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

} // namespace

int DownloadFile(const char* url, const char* path, InstallProgressCallback callback, int tag)
{
    if (!url || !*url || !path)
        return -1;
    curl_global_init(CURL_GLOBAL_ALL);
    const curl_off_t expected = LearnDownloadSize(url);

    CurlHandle transfer(curl_easy_init());
    if (!transfer)
        return CURLE_FAILED_INIT;
    curl_easy_setopt(transfer.get(), CURLOPT_URL, url);
    curl_easy_setopt(transfer.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(transfer.get(), CURLOPT_WRITEFUNCTION, ReceivePiece);

    FILE* file = std::fopen(path, "wb");
    if (!file)
        return -1;
    DownloadContext context = {file, nullptr, 0, expected, callback, {tag, 0}};
    context.percentTarget = &context.progress.percent;

    curl_easy_setopt(transfer.get(), CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(transfer.get(), CURLOPT_NOBODY, 0L);
    curl_easy_setopt(transfer.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(transfer.get(), CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(transfer.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(transfer.get(), CURLOPT_LOW_SPEED_LIMIT, 100L);
    curl_easy_setopt(transfer.get(), CURLOPT_LOW_SPEED_TIME, 0L);
    // An error page is no download: a 4xx or 5xx answer ends the transfer
    // with CURLE_HTTP_RETURNED_ERROR before anything is written.
    curl_easy_setopt(transfer.get(), CURLOPT_FAILONERROR, 1L);

    CURLcode result = curl_easy_perform(transfer.get());
    transfer.reset();
    if (std::fclose(file) != 0 && result == CURLE_OK)
        result = CURLE_WRITE_ERROR;
    return result;
}
