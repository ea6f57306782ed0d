#pragma once

#include <atomic>

#include "corworks.h"

// Watches a long call (install, uninstall, download) from the thread that
// runs it: hears its progress and tells it to stop. Cancel may be called
// from any thread; the call stops at its next safe point.
class TaskWatch {
public:
    virtual ~TaskWatch() = default;

    void Cancel() { mCancelled = true; }
    bool Cancelled() const { return mCancelled; }

    // The library's progress callback; context is a TaskWatch.
    static int Callback(const CorProgress* progress, void* context);

protected:
    void ResetCancel() { mCancelled = false; }
    // Runs on the calling thread, inside the library call.
    virtual void Progressed(const CorProgress& progress) = 0;

private:
    std::atomic<bool> mCancelled{false};
};
