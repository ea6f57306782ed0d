#include "ProgressBar.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

#include "Interruption.h"
#include "ProgressText.h"

namespace {

const std::chrono::milliseconds kRedrawPause(250);

bool StandardErrorIsConsole()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

int ConsoleColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return 80;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

} // namespace

ProgressBar::ProgressBar() : mVisible(StandardErrorIsConsole()), mStarted(GetTickCount())
{
    if (mVisible)
        mDrawer = std::thread(&ProgressBar::DrawUntilStopped, this);
}

ProgressBar::~ProgressBar()
{
    if (!mVisible)
        return;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mStopping = true;
    }
    mWake.notify_one();
    mDrawer.join();
    Draw(CurrentLine());
    if (mShownLength > 0)
        std::fprintf(stderr, "\n");
}

int ProgressBar::OnProgress(const CorProgress* progress, void* bar)
{
    if (progress)
        static_cast<ProgressBar*>(bar)->Hear(*progress);
    return WasInterrupted() ? 1 : 0;
}

void ProgressBar::Hear(const CorProgress& progress)
{
    const std::lock_guard<std::mutex> hold(mLock);
    if (progress.phase == COR_PHASE_DOWNLOADING && mFirstBytes < 0)
        mFirstBytes = progress.done;
    mLatest = progress;
    mHeard = true;
}

void ProgressBar::DrawUntilStopped()
{
    std::unique_lock<std::mutex> hold(mLock);
    while (!mWake.wait_for(hold, kRedrawPause, [this] { return mStopping; })) {
        hold.unlock();
        Draw(CurrentLine());
        hold.lock();
    }
}

std::string ProgressBar::CurrentLine()
{
    const std::lock_guard<std::mutex> hold(mLock);
    if (!mHeard)
        return "";
    const int columns = ConsoleColumns();
    // The rate counts only what this transfer brought, not what a resumed
    // part already held.
    const double seconds = (GetTickCount() - mStarted) / 1000.0;
    const double rate = seconds >= 0.5 ? (mLatest.done - mFirstBytes) / seconds : -1;
    return WorkLine(mLatest, rate, columns);
}

// Only the drawing thread draws until it is stopped, and then only the
// destructor: the figures' own lock is not held while the console writes.
void ProgressBar::Draw(const std::string& line)
{
    if (line.empty() || line == mShown)
        return;
    // Blanks over the rest of a longer earlier line.
    std::string padded = line;
    if (padded.size() < mShownLength)
        padded.append(mShownLength - padded.size(), ' ');
    mShownLength = line.size();
    mShown = line;
    std::fprintf(stderr, "\r%s", padded.c_str());
    std::fflush(stderr);
}
