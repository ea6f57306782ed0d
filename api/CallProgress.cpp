#include "CallProgress.h"

// The library's phases are the caller's, one for one.
static_assert(int(WorkPhase::kListing) == COR_PHASE_LISTING, "phase numbers");
static_assert(int(WorkPhase::kExtracting) == COR_PHASE_EXTRACTING, "phase numbers");
static_assert(int(WorkPhase::kPlacing) == COR_PHASE_PLACING, "phase numbers");
static_assert(int(WorkPhase::kFinishing) == COR_PHASE_FINISHING, "phase numbers");
static_assert(int(WorkPhase::kDownloading) == COR_PHASE_DOWNLOADING, "phase numbers");
static_assert(int(WorkPhase::kRemoving) == COR_PHASE_REMOVING, "phase numbers");
static_assert(int(WorkPhase::kVerifying) == COR_PHASE_VERIFYING, "phase numbers");
// A callback reads CorProgress as its binding declares it, and the struct
// carries no size to grow by: its layout never changes.
static_assert(sizeof(void*) != 8 || sizeof(CorProgress) == 24, "CorProgress has 24 bytes");

bool CallProgress::Report(int phase, CorCount done, CorCount total) const
{
    if (!mCallback)
        return true;
    const CorProgress progress = {phase, done, total};
    return mCallback(&progress, mContext) == 0;
}

WorkObserver CallProgress::Observer() const
{
    if (!mCallback)
        return WorkObserver();
    const CallProgress self = *this;
    return [self](const WorkProgress& progress) {
        return self.Report(static_cast<int>(progress.phase), progress.done, progress.total);
    };
}
