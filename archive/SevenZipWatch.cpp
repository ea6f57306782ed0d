#include "SevenZipWatch.h"

#include <utility>

namespace {

thread_local SevenZipWatch* currentWatch = nullptr;

} // namespace

SevenZipWatch::SevenZipWatch(Listener listener) : mListener(std::move(listener)), mOuter(currentWatch)
{
    currentWatch = this;
}

SevenZipWatch::~SevenZipWatch()
{
    currentWatch = mOuter;
}

SevenZipWatch* SevenZipWatch::Current()
{
    return currentWatch;
}

void SevenZipWatch::NoteFailure(int cause)
{
    if (!mFailed)
        mCause = cause;
    mFailed = true;
}
