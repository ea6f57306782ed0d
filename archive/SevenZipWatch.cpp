/*
 * Chains the watches of one thread through mOuter, so each must be destroyed on its own thread, in
 * reverse order of construction.
 */
#include "SevenZipWatch.h"

#include <algorithm>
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

int SevenZipWatch::Progress::ExtractedPercent(long long entries) const
{
    const long long decoded = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    // At percent 100 with 30 of 60 files written: (100 + 50) / 2 = 75.
    const long long written = entries > 0 ? std::min(filesWritten, entries) * 100 / entries : decoded;
    return static_cast<int>(std::min<long long>(99, (decoded + written) / 2));
}

void SevenZipWatch::NoteFailure(int cause)
{
    if (!mFailed)
        mCause = cause;
    mFailed = true;
}
