/*
 * Passes the library's log lines, converted to UTF-8, to a caller's file and callback for as long
 * as a CallLog lives.
 */
#include "CallLog.h"

#include "StatusDetail.h"
#include "Utf8Boundary.h"

// The sink's lambda holds this object's address, so a CallLog must stay where it was built.
CallLog::CallLog(CorLogCallback callback, void* context)
    : mCallback(callback), mContext(context), mSink([this](const std::string& line) { Write(line); })
{
}

CallLog::~CallLog()
{
    if (mFile)
        std::fclose(mFile);
}

int CallLog::OpenFile(const char* utf8Path)
{
    if (!utf8Path)
        return COR_OK;
    AnsiText path;
    if (!ArgumentToAnsi(utf8Path, path))
        return COR_NOT_IN_CODE_PAGE;
    mFile = std::fopen(path.c_str(), "a");
    if (!mFile) {
        SetStatusDetail(COR_NOT_WRITTEN, utf8Path);
        return COR_NOT_WRITTEN;
    }
    return COR_OK;
}

void CallLog::Write(const std::string& line) const
{
    if (!mFile && !mCallback)
        return;
    // The install log is written in the code page of the library's names.
    const std::string utf8 = AnsiToUtf8(AnsiText(line)).Text();
    if (mFile) {
        std::fprintf(mFile, "%s\n", utf8.c_str());
        // Flushed after each line, so the file can be followed while the call runs.
        std::fflush(mFile);
    }
    if (mCallback)
        mCallback(utf8.c_str(), mContext);
}
