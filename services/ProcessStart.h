#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CommandLineArguments.h"

// CorOSServices::RunCommand with a current folder for the child; null keeps
// the caller's.
int RunCommandInFolder(char* commandLine, int wait, const char* loggedText, const char* currentFolder);
// The same for a line that runs several commands, each logged on its own line.
int RunCommandsInFolder(char* commandLine, int wait, const std::vector<std::string>& loggedLines,
                        const char* currentFolder);

// Where a program started directly reads and writes: "" is the null device.
struct ProgramStreams {
    std::string outputFile; // made anew, standard output
    std::string errorFile;  // made anew, standard error
    std::string input;      // the whole of its standard input, through a pipe
};

// Starts the program of line by its full path, without cmd and without a
// console, and waits for it (watched under a WatchedWaits, as above). The
// log gets "Running command: " and the line as logged, with " < ***" for a
// given input. Its exit code, or eRUN_NOT_STARTED (-1) for a refused line,
// a file that could not be made or a start that failed.
int RunProgramLine(const ProgramCommandLine& line, const ProgramStreams& streams);

// The processes this process has started so far.
unsigned long StartedProcessCount();

// An empty folder of the library's own in the temporary folder, made on first
// use; "" when it cannot be made.
std::string EmptyScratchFolder();

// While one lives, the children that this thread starts and waits for are
// waited for in slices of a fifth of a second, and keepWaiting is asked
// between them, on this thread. When it says no, the child and every
// process it started end at once, and no further child starts while the
// watch lives. Watches nest: the innermost one counts.
class WatchedWaits {
public:
    explicit WatchedWaits(std::function<bool()> keepWaiting);
    ~WatchedWaits();
    WatchedWaits(const WatchedWaits&) = delete;
    WatchedWaits& operator=(const WatchedWaits&) = delete;

    // True once keepWaiting said no.
    bool Stopped() const { return mStopped; }

    // The watch of this thread, or null.
    static WatchedWaits* Current();
    // Waits for the process until it ends or keepWaiting says no; then ends
    // the job's processes (or, without a job, the process alone).
    void WaitFor(void* process, void* job);

private:
    std::function<bool()> mKeepWaiting;
    bool mStopped = false;
    WatchedWaits* mOuter;
};
