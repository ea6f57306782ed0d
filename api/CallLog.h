#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "ExportCall.h"
#include "InstallLog.h"
#include "Utf8Boundary.h"
#include "corworks.h"

// The log of one call: every line the library writes to its install log
// during the call also goes, in UTF-8, to the caller's callback and to the
// caller's log file, opened for appending for the call's duration.
class CallLog {
public:
    CallLog(CorLogCallback callback, void* context);
    ~CallLog();
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    // Opens the caller's log file (UTF-8; null: none) for appending:
    // COR_OK, COR_NOT_IN_CODE_PAGE, or COR_NOT_WRITTEN naming the file.
    int OpenFile(const char* utf8Path);

private:
    void Write(const std::string& line) const;

    CorLogCallback mCallback;
    void* mContext;
    std::FILE* mFile = nullptr;
    ScopedInstallLogSink mSink;
};

// The export of a call that takes options: given is read at the boundary
// (ReadOptions), then body (returning a status) runs on what was read, with
// the log its options name (logFile, log and logContext) for the duration.
template <typename Options, typename Body>
int LoggedCall(const Options* given, size_t firstVersionSize, Body body)
{
    Options options;
    int status = ReadOptions(given, firstVersionSize, options);
    if (status != COR_OK)
        return status;
    CallLog log(options.log, options.logContext);
    status = log.OpenFile(options.logFile);
    return status != COR_OK ? status : body(options);
}
