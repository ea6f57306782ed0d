#pragma once

#include <functional>

// While one lives, every 7zr command that the archive code runs on this
// thread is watched: it waits for 7zr in slices and tells the listener how
// far 7zr got between them, and it keeps the cause of the first command
// that failed. Without a watch, 7zr runs as it always did: waited for
// without a limit, its error output unread. Watches nest; the innermost
// one counts.
class SevenZipWatch {
public:
    // Hears the progress of a command in percent (-1 while 7zr tells none);
    // false stops 7zr and everything it started at once.
    using Listener = std::function<bool(int percent)>;

    explicit SevenZipWatch(Listener listener);
    ~SevenZipWatch();
    SevenZipWatch(const SevenZipWatch&) = delete;
    SevenZipWatch& operator=(const SevenZipWatch&) = delete;

    // The watch of this thread, or null.
    static SevenZipWatch* Current();

    // True once the listener said no.
    bool Stopped() const { return mStopped; }
    // True once a command failed (also one that could not be started).
    bool Failed() const { return mFailed; }
    // The cause of the first failure that 7zr explained (a COR_ cause of
    // corworks.h); 0 when none did.
    int FailureCause() const { return mCause; }

    bool Hear(int percent) const { return mListener(percent); }
    void NoteStopped() { mStopped = true; }
    void NoteFailure(int cause);

private:
    Listener mListener;
    bool mStopped = false;
    bool mFailed = false;
    int mCause = 0;
    SevenZipWatch* mOuter;
};
