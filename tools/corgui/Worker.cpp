#include "Worker.h"

#include <windows.h>

Worker::Worker(void* window, unsigned progressMessage, unsigned doneMessage)
    : mWindow(window), mProgressMessage(progressMessage), mDoneMessage(doneMessage)
{
}

Worker::~Worker()
{
    if (mThread.joinable()) {
        Cancel();
        mThread.join();
    }
}

void Worker::Start(TaskKind kind, std::function<TaskResult(TaskWatch&)> task)
{
    mKind = kind;
    // Each task starts afresh: a cancel belonged to the one before.
    ResetCancel();
    {
        std::lock_guard<std::mutex> hold(mLock);
        mProgress = CorProgress{};
        mProgress.phase = -1;
        mNewsPosted = false;
    }
    mThread = std::thread([this, task = std::move(task)] {
        TaskResult result = task(*this);
        {
            std::lock_guard<std::mutex> hold(mLock);
            mResult = std::move(result);
        }
        PostMessageW(static_cast<HWND>(mWindow), mDoneMessage, 0, 0);
    });
}

CorProgress Worker::LatestProgress()
{
    std::lock_guard<std::mutex> hold(mLock);
    mNewsPosted = false;
    return mProgress;
}

bool Worker::Stoppable()
{
    std::lock_guard<std::mutex> hold(mLock);
    return Busy() && !Cancelled() && ::Stoppable(mKind, mProgress.phase);
}

TaskResult Worker::Finish()
{
    if (mThread.joinable())
        mThread.join();
    std::lock_guard<std::mutex> hold(mLock);
    return std::move(mResult);
}

void Worker::Progressed(const CorProgress& progress)
{
    std::lock_guard<std::mutex> hold(mLock);
    mProgress = progress;
    if (!mNewsPosted)
        mNewsPosted = PostMessageW(static_cast<HWND>(mWindow), mProgressMessage, 0, 0) != 0;
}
