#pragma once

#include <functional>

// What a long call is doing, for a caller that shows progress or wants to
// stop it. The numbers of a phase agree with each other at every report:
// done never exceeds a known total and never falls within the phase.
enum class WorkPhase {
    kListing = 1,    // 7-Zip lists the archive
    kExtracting = 2, // 7-Zip extracts it; done of 100 percent as 7-Zip tells it
    kPlacing = 3,    // the extracted files are moved into place; entries
    kFinishing = 4,  // the mod's own files are written
    kDownloading = 5, // bytes received of the file
    kRemoving = 6,    // an uninstall deletes files; files and links
    kVerifying = 7    // placed files are read back and compared; files
};

struct WorkProgress {
    WorkPhase phase;
    long long done;
    long long total; // -1 when unknown
};

// Hears the progress of one call, on the thread that made the call. Returns
// false to ask the call to stop at its next safe point (a call stopped so
// fails with COR_CANCELLED). An empty observer hears nothing.
using WorkObserver = std::function<bool(const WorkProgress& progress)>;
