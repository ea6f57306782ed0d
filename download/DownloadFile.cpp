// DownloadFile: one file fetched over HTTP(S) with libcurl, in two requests:
// a body-less one that learns the size, then the transfer, which reports
// progress after every piece it has put on disk. The transfer goes into the
// target's part file, which takes the target's place only when the whole
// file arrived: a failed download leaves the previous file, and the part for
// the next download of the same URL to continue with a range request.
#include <curl/curl.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "DownloadContext.h"
#include "DownloadWithStatus.h"
#include "InstallLog.h"
#include "PartFile.h"
#include "PathRules.h"
#include "StatusDetail.h"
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

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, SlistFree>;

constexpr long kHttpPartialContent = 206;
constexpr long kHttpRangeNotSatisfiable = 416;

long ResponseCode(CURL* handle)
{
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// The length that the last answer announced for its body; -1 for none.
curl_off_t AnnouncedLength(CURL* handle)
{
    curl_off_t length = -1;
    return curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK ? length : -1;
}

// A header of the last answer; null when it has none.
const char* AnswerHeader(CURL* handle, const char* name)
{
    curl_header* header = nullptr;
    return curl_easy_header(handle, name, 0, CURLH_HEADER, -1, &header) == CURLHE_OK ? header->value : nullptr;
}

// The announced size of the file at url; -1 when the request fails or the
// server gives none. An error answer (a server that refuses HEAD with 501,
// say) announces the length of its error page, which is no size of the file.
curl_off_t LearnDownloadSize(const char* url, const DownloadLimits& limits)
{
    CurlHandle probe(curl_easy_init());
    if (!probe)
        return -1;
    SetRequestOptions(probe.get(), url, limits);
    curl_easy_setopt(probe.get(), CURLOPT_NOBODY, 1L);
    if (curl_easy_perform(probe.get()) != CURLE_OK)
        return -1;
    const long status = ResponseCode(probe.get());
    return status >= 200 && status < 300 ? AnnouncedLength(probe.get()) : -1;
}

// What the answer to one transfer brings, known from its first piece on.
enum class Answer {
    kPending,    // no piece yet
    kWhole,      // the whole file, written from the part's start
    kContinues,  // the rest of the file, appended to the part
    kStartOver,  // not the rest of the part: the whole file must be asked for
    kUnusable,   // a piece of the file that was not asked for
    kNotWritable // the part could not be emptied for the whole file
};

// One GET into the part: from its end (resumeFrom, with the kept
// validator) or for the whole file (resumeFrom 0).
struct Transfer {
    CURL* handle;
    PartFile* part;
    const char* url;
    long long resumeFrom;
    curl_off_t probedSize; // -1 unknown
    DownloadContext context;
    Answer answer;
};

std::string AnswerValidator(CURL* handle)
{
    return ValidatorOf(AnswerHeader(handle, "ETag"), AnswerHeader(handle, "Last-Modified"));
}

// Decides on the first piece (or on an empty body) where the answer goes,
// and what the whole size is: the answer's own length when it gives one.
// A range is the rest of the part only when it names the part's file: a
// server that ignores If-Range would otherwise glue another file's tail on.
Answer TakeAnswer(Transfer& transfer)
{
    CURL* handle = transfer.handle;
    if (ResponseCode(handle) == kHttpPartialContent) {
        if (transfer.resumeFrom == 0)
            return Answer::kUnusable;
        const ContentRange range = ParseContentRange(AnswerHeader(handle, "Content-Range"));
        if (!CompletesFrom(range, transfer.resumeFrom) ||
            AnswerValidator(handle) != transfer.part->Record().validator)
            return Answer::kStartOver;
        transfer.context.written = transfer.resumeFrom;
        transfer.context.expected = range.last + 1;
        return Answer::kContinues;
    }
    const ResumeRecord record = {transfer.url, AnswerValidator(handle)};
    if (!transfer.part->StartOver(record))
        return Answer::kNotWritable;
    const curl_off_t length = AnnouncedLength(handle);
    transfer.context.written = 0;
    transfer.context.expected = length >= 0 ? length : transfer.probedSize;
    return Answer::kWhole;
}

// libcurl calls its write function through its own pointer type.
size_t ReceivePiece(char* data, size_t size, size_t count, void* state)
{
    Transfer& transfer = *static_cast<Transfer*>(state);
    if (transfer.answer == Answer::kPending)
        transfer.answer = TakeAnswer(transfer);
    if (transfer.answer != Answer::kWhole && transfer.answer != Answer::kContinues)
        return 0;
    return WriteDownloadData(data, size, count, &transfer.context);
}

// True when fewer bytes arrived than the answer (or the size request) told:
// a connection that closes early ends a body without a length as if whole.
bool EndedShort(const DownloadContext& context)
{
    return context.expected > 0 && context.written < context.expected;
}

// Runs the GET of transfer, answer unknown. A server that cannot continue
// the part says so with a 200 (written from the start then), or a 416 or a
// range that ends elsewhere or names another file (kStartOver).
CURLcode Perform(Transfer& transfer, const DownloadLimits& limits, long* httpStatus)
{
    CurlList headers;
    CurlHandle handle(curl_easy_init());
    if (!handle)
        return CURLE_FAILED_INIT;
    transfer.handle = handle.get();
    transfer.answer = Answer::kPending;
    SetRequestOptions(handle.get(), transfer.url, limits);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, ReceivePiece);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &transfer);
    // libcurl's default 16 KB pieces cost a receive call each, which under
    // Wine holds a transfer to a fraction of what the line carries.
    curl_easy_setopt(handle.get(), CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl_easy_setopt(handle.get(), CURLOPT_NOBODY, 0L);
    curl_easy_setopt(handle.get(), CURLOPT_HTTPGET, 1L);
    // An error page is no download: a 4xx or 5xx answer ends the transfer
    // with CURLE_HTTP_RETURNED_ERROR before anything is written.
    curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 1L);
    if (transfer.resumeFrom > 0) {
        // If-Range: the rest only while the file is the one the part came
        // from; a changed file comes whole.
        curl_easy_setopt(handle.get(), CURLOPT_RANGE, (std::to_string(transfer.resumeFrom) + "-").c_str());
        headers.reset(curl_slist_append(nullptr, ("If-Range: " + transfer.part->Record().validator).c_str()));
        curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers.get());
    }

    CURLcode result = curl_easy_perform(handle.get());
    const long status = ResponseCode(handle.get());
    if (httpStatus)
        *httpStatus = status;
    if (result == CURLE_OK && transfer.answer == Answer::kPending)
        transfer.answer = TakeAnswer(transfer);
    if (result == CURLE_OK && EndedShort(transfer.context))
        result = CURLE_PARTIAL_FILE;
    if (result == CURLE_HTTP_RETURNED_ERROR && status == kHttpRangeNotSatisfiable && transfer.resumeFrom > 0)
        transfer.answer = Answer::kStartOver;
    return result;
}

// The GETs of one download into part: the rest of the part when it can be
// continued, else (or when the server cannot continue it) the whole file.
CURLcode TransferInto(PartFile& part, const char* url, curl_off_t probedSize, const WorkObserver& observer,
                      const DownloadLimits& limits, bool* cancelled, long* httpStatus)
{
    Transfer transfer = {nullptr, &part, url, part.ResumableFrom(url), probedSize,
                         DownloadContext{part.File(), 0, -1, observer, false}, Answer::kPending};
    if (transfer.resumeFrom > 0)
        LogInstallNote("Continuing the part from byte " + std::to_string(transfer.resumeFrom));
    CURLcode result = Perform(transfer, limits, httpStatus);
    if (transfer.answer == Answer::kStartOver) {
        LogInstallNote("The server cannot continue the part: fetching the whole file");
        // The part cannot be completed: it goes before the whole file is
        // asked for, so that no later download continues it either.
        if (!part.StartOver(ResumeRecord()))
            return CURLE_WRITE_ERROR;
        transfer.resumeFrom = 0;
        result = Perform(transfer, limits, httpStatus);
    }
    *cancelled = transfer.context.cancelled;
    switch (transfer.answer) {
    case Answer::kUnusable:
        return CURLE_RANGE_ERROR;
    case Answer::kNotWritable:
        return CURLE_WRITE_ERROR;
    default:
        return result;
    }
}

// The one download behind DownloadFile and DownloadWithObserver.
int Download(const char* url, const char* path, const WorkObserver& observer, long* httpStatus)
{
    ClearStatusDetail();
    if (httpStatus)
        *httpStatus = 0;
    if (!url || !*url || !path || !FitsPathLength({path}))
        return -1;
    PartFile part(path);
    switch (part.Open()) {
    case PartFile::Opening::kBusy:
        SetStatusDetail(COR_TARGET_BUSY, path);
        return COR_TARGET_BUSY;
    case PartFile::Opening::kFailed:
        return -1;
    case PartFile::Opening::kOpened:
        break;
    }
    LogInstallNote(std::string("Downloading into ") + path);
    curl_global_init(CURL_GLOBAL_ALL);
    const DownloadLimits limits = CurrentDownloadLimits();
    const curl_off_t probedSize = LearnDownloadSize(url, limits);
    bool cancelled = false;
    const CURLcode result = TransferInto(part, url, probedSize, observer, limits, &cancelled, httpStatus);
    if (cancelled) {
        LogInstallNote("Download stopped: the part stays for the next download");
        SetStatusDetail(COR_CANCELLED, path);
        return COR_CANCELLED;
    }
    if (result != CURLE_OK) {
        LogInstallNote(std::string("Download failed: ") + curl_easy_strerror(result));
        return result;
    }
    if (!part.PutOnDisk())
        return CURLE_WRITE_ERROR;
    // A whole file that cannot take the target's place was not written either.
    return part.ReplaceTarget() ? CURLE_OK : -1;
}

} // namespace

int DownloadFile(const char* url, const char* path, InstallProgressCallback callback, int tag)
{
    return Download(url, path, PercentObserver(callback, tag), nullptr);
}

int DownloadWithObserver(const char* url, const char* path, const WorkObserver& observer, long* httpStatus)
{
    return Download(url, path, observer, httpStatus);
}
