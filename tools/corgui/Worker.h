#pragma once

#include <functional>
#include <mutex>
#include <thread>

#include "Tasks.h"

// Runs one long task at a time on a thread of its own and tells the window
// by posted messages: progressMessage when there is news (one message until
// the window has read it), doneMessage when the task ended. The window stays
// free meanwhile; it reads the news with LatestProgress and the result with
// Finish, both on its own thread.
class Worker : public TaskWatch {
public:
    Worker(void* window, unsigned progressMessage, unsigned doneMessage);
    ~Worker() override;

    bool Busy() const { return mThread.joinable(); }
    void Start(TaskKind kind, std::function<TaskResult(TaskWatch&)> task);
    // What runs; meaningful while Busy.
    TaskKind Kind() const { return mKind; }
    // Whether Cancel can stop what runs, in the phase it last reported.
    bool Stoppable();
    CorProgress LatestProgress();
    // Waits for the thread (it has posted doneMessage, so it is ending) and
    // hands over what the task returned.
    TaskResult Finish();

protected:
    void Progressed(const CorProgress& progress) override;

private:
    void* mWindow;
    unsigned mProgressMessage;
    unsigned mDoneMessage;
    TaskKind mKind = TaskKind::kInstall;
    std::thread mThread;
    std::mutex mLock;
    CorProgress mProgress{};
    bool mNewsPosted = false;
    TaskResult mResult;
};
