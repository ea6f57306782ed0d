/*
 * Passes progress to two listeners: the callback, which reads percents from the shared context,
 * and the observer, whose answer can stop the install. Placed feeds both, and a stop stays set in
 * mStopAsked.
 */
#include "InstallReport.h"

#include <algorithm>
#include <utility>

#include "StatusDetail.h"

InstallReport::InstallReport(InstallProgressCallback callback, InstallProgress* context, WorkObserver observer)
    : mCallback(callback), mContext(context), mObserver(std::move(observer))
{
}

void InstallReport::Start()
{
    if (mStarted)
        return;
    mStarted = true;
    Boundary(0);
}

bool InstallReport::Phase(WorkPhase phase, long long done, long long total)
{
    // 7zr's progress can step back (a second pass over a solid block).
    if (phase == mLastPhase)
        done = std::max(done, mLastDone);
    // A negative total means unknown and sets no cap; with a total of 10, a done of 12 becomes 10.
    if (total >= 0)
        done = std::min(done, total);
    mLastPhase = phase;
    mLastDone = done;
    if (mObserver && !mStopAsked)
        mStopAsked = !mObserver(WorkProgress{phase, done, total});
    return !mStopAsked;
}

void InstallReport::Placed(int placed, int total)
{
    if (mCallback && mContext && total > 0) {
        // Truncated: 2 of 3 gives 66.
        mContext->percent = static_cast<int>(placed * 100.0 / total);
        mCallback(mContext);
    }
    Phase(WorkPhase::kPlacing, placed, total);
}

void InstallReport::End() const
{
    Boundary(100);
}

void InstallReport::Boundary(int percent) const
{
    if (mContext)
        mContext->percent = percent;
    // Unlike in Placed, the callback runs without a context too and then receives null.
    if (mCallback)
        mCallback(mContext);
}

int InstallReport::Cancelled()
{
    SetStatusDetail(COR_CANCELLED);
    return COR_CANCELLED;
}
