#pragma once

#include <cstdio>
#include <string>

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

    // Opens the log file; false when it cannot be opened.
    bool OpenFile(const AnsiText& path);

private:
    void Write(const std::string& line) const;

    CorLogCallback mCallback;
    void* mContext;
    std::FILE* mFile = nullptr;
    ScopedInstallLogSink mSink;
};
