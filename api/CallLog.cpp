#include "CallLog.h"

#include "Utf8Boundary.h"

CallLog::CallLog(CorLogCallback callback, void* context)
    : mCallback(callback), mContext(context), mSink([this](const std::string& line) { Write(line); })
{
}

CallLog::~CallLog()
{
    if (mFile)
        std::fclose(mFile);
}

bool CallLog::OpenFile(const AnsiText& path)
{
    mFile = std::fopen(path.c_str(), "a");
    return mFile != nullptr;
}

void CallLog::Write(const std::string& line) const
{
    if (!mFile && !mCallback)
        return;
    // The install log is written in the code page of the library's names.
    const std::string utf8 = AnsiToUtf8(AnsiText(line)).Text();
    if (mFile) {
        std::fprintf(mFile, "%s\n", utf8.c_str());
        std::fflush(mFile);
    }
    if (mCallback)
        mCallback(utf8.c_str(), mContext);
}
