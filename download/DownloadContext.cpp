#include "DownloadContext.h"

#include <cstdio>

int DownloadPercent(int64_t written, int64_t expected)
{
    if (expected <= 0)
        return 0;
    // Integer ceiling division is exact where a double quotient may round
    // 30.000... up to 31. The cap covers a server that sends more than it
    // announced.
    const int64_t percent = written >= expected ? 100 : (written * 100 + expected - 1) / expected;
    return static_cast<int>(percent);
}

namespace {

// The whole size as a report after a piece tells it: never below what
// arrived. A size that more bytes proved wrong grows with them; an
// announced 0 with bytes behind it was no size at all.
int64_t ReportedTotal(int64_t written, int64_t expected)
{
    if (expected <= 0)
        return -1;
    return written > expected ? written : expected;
}

} // namespace

WorkObserver PercentObserver(InstallProgressCallback callback, int tag)
{
    if (!callback)
        return WorkObserver();
    // The record lives in the observer, so that the callback sees one
    // address for the whole download, as with a record of the caller's.
    return [callback, progress = InstallProgress{tag, 0}](const WorkProgress& report) mutable {
        progress.percent = DownloadPercent(report.done, report.total);
        callback(&progress);
        return true;
    };
}

size_t WriteDownloadData(const void* data, size_t size, size_t count, DownloadContext* context)
{
    const size_t bytes = std::fwrite(data, 1, size * count, context->file);
    // A full disk may show only when the stream's buffer goes out: then none
    // of this piece is known to be on disk.
    if (std::fflush(context->file) != 0)
        return 0;
    context->written += static_cast<int64_t>(bytes);
    if (context->observer &&
        !context->observer(WorkProgress{WorkPhase::kDownloading, context->written,
                                        ReportedTotal(context->written, context->expected)})) {
        context->cancelled = true;
        return 0;
    }
    return bytes;
}
