#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "corworks.h"

// The progress of install, install-map, uninstall and download on standard error, only
// when that is a console. The work only hands over its latest figures; a
// thread of the bar's own draws them a few times a second, so that the
// console's slow writes (a third of a second each under Wine) never hold up
// a transfer or a placement. The line fits the console's width.
class ProgressBar {
public:
    ProgressBar();
    // Draws the last figures and ends the line: also when the work failed
    // or was interrupted, so that what follows starts on a line of its own.
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // The progress callback of the library's calls, with the bar as its
    // context: keeps every report, and asks the work to stop (non-zero)
    // once Ctrl-C was pressed.
    static int OnProgress(const CorProgress* progress, void* bar);

private:
    void Hear(const CorProgress& progress);
    void DrawUntilStopped();
    std::string CurrentLine();
    void Draw(const std::string& line);

    const bool mVisible;
    const unsigned long mStarted;
    std::mutex mLock;
    std::condition_variable mWake;
    bool mStopping = false;
    bool mHeard = false;
    CorProgress mLatest = {COR_PHASE_LISTING, 0, -1};
    long long mFirstBytes = -1; // of a download: what the file held when the transfer began
    size_t mShownLength = 0;
    std::string mShown;
    std::thread mDrawer;
};
