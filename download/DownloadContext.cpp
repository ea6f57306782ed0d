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

size_t WriteDownloadData(const void* data, size_t size, size_t count, DownloadContext* context)
{
    const size_t bytes = std::fwrite(data, 1, size * count, context->file);
    // A full disk may show only when the stream's buffer goes out: then none
    // of this piece is known to be on disk.
    if (std::fflush(context->file) != 0)
        return 0;
    context->written += static_cast<int64_t>(bytes);
    *context->percentTarget = DownloadPercent(context->written, context->expected);
    if (context->callback)
        context->callback(&context->progress);
    return bytes;
}
