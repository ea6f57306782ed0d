// CorDownload: one file fetched over HTTP, its path in UTF-8.
#include <cstddef>
#include <string>

#include "CallDownload.h"
#include "CallLog.h"
#include "ExportCall.h"
#include "Utf8Boundary.h"
#include "corworks.h"

namespace {

// CorDownloadOptions as the first callers were built against it: through
// context. It never moves, whatever fields are appended.
constexpr size_t kFirstDownloadOptionsSize = offsetof(CorDownloadOptions, context) + sizeof(CorDownloadOptions::context);
static_assert(sizeof(void*) != 8 || kFirstDownloadOptionsSize == 40, "the first CorDownloadOptions had 40 bytes");

int Download(const CorDownloadOptions& options)
{
    if (!options.url || !*options.url || !options.path || !*options.path)
        return COR_MISSING_ARGUMENT;
    AnsiText path;
    if (!ArgumentToAnsi(options.path, path))
        return COR_NOT_IN_CODE_PAGE;
    return CallDownload(options.url, path, CallProgress(options.progress, options.context));
}

} // namespace

int CorDownload(const CorDownloadOptions* options)
{
    return GuardedCall([&] { return LoggedCall(options, kFirstDownloadOptionsSize, Download); });
}
