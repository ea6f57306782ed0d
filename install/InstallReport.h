#pragma once

#include "WorkProgress.h"
#include "corworks.h"

// Where the progress of one install goes: the caller's callback of the flat
// interface (0 at the start, one report per placed file, 100 at the end) and
// the observer (every phase with its numbers), which may ask to stop. The
// numbers it hands the observer never fall within a phase.
class InstallReport {
public:
    InstallReport(InstallProgressCallback callback, InstallProgress* context, WorkObserver observer);

    // The callback's 0; only the first call reports.
    void Start();
    // Tells the observer; false once it asked to stop (and from then on).
    bool Phase(WorkPhase phase, long long done, long long total);
    // placed of total files are in place: the callback's percent (only with
    // a callback and a context) and the observer's placing phase.
    void Placed(int placed, int total);
    // The callback's 100.
    void End() const;

    bool StopAsked() const { return mStopAsked; }
    // The status of an install that stopped because it was asked to, with
    // its cause kept for CorLastStatus.
    static int Cancelled();

private:
    void Boundary(int percent) const;

    InstallProgressCallback mCallback;
    InstallProgress* mContext;
    WorkObserver mObserver;
    bool mStarted = false;
    bool mStopAsked = false;
    WorkPhase mLastPhase = WorkPhase::kListing;
    long long mLastDone = 0;
};
