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
    // How far a command got: percent of the data 7zr decoded (-1 while it
    // tells none) and the files it has begun to write.
    struct Progress {
        int percent;
        long long filesWritten;

        // The share of an extraction of so many listed entries that is done,
        // 0 to 99 while 7zr runs: the decoded data and the files written
        // count alike. 7zr's percentage alone reaches 100 long before the
        // last of many small files is written, and the files alone stand
        // still while one big file is decoded.
        int ExtractedPercent(long long entries) const;
    };
    // Hears the progress of a command; false stops 7zr and everything it
    // started at once.
    using Listener = std::function<bool(const Progress& progress)>;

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

    bool Hear(const Progress& progress) const { return mListener(progress); }
    void NoteStopped() { mStopped = true; }
    void NoteFailure(int cause);

private:
    Listener mListener;
    bool mStopped = false;
    bool mFailed = false;
    int mCause = 0;
    SevenZipWatch* mOuter;
};
