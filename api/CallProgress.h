#pragma once

#include "WorkProgress.h"
#include "corworks.h"

// A caller's progress callback as the library's observers hear progress.
class CallProgress {
public:
    CallProgress(CorProgressCallback callback, void* context) : mCallback(callback), mContext(context) {}

    // Tells the callback; false when it asked to stop.
    bool Report(int phase, CorCount done, CorCount total) const;
    // An observer that tells the callback; empty without one.
    WorkObserver Observer() const;

private:
    CorProgressCallback mCallback;
    void* mContext;
};
