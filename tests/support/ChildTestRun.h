#pragma once

#include <string>
#include <utility>
#include <vector>

// One test of this program run in a child process, for what a test cannot
// do to itself: start with another environment (the library caches the
// install-data root for the life of the process), or be killed half-way.
// The child works in the run folder of its parent and with its TEMP and
// appdata unless told otherwise; its output goes to a file.
class ChildTestRun {
public:
    // Starts "Suite.Name" of this program (a DISABLED_ test, which only a
    // child runs). Each change sets a variable, or removes it when its value
    // is empty.
    ChildTestRun(const std::string& test, const std::vector<std::pair<std::string, std::string>>& environment = {});
    ~ChildTestRun(); // kills the child when it still runs
    ChildTestRun(const ChildTestRun&) = delete;
    ChildTestRun& operator=(const ChildTestRun&) = delete;

    bool Started() const { return mProcess != nullptr; }
    // Whether the child ended within the time.
    bool Wait(int timeoutMs);
    // Ends the child at once, wherever it is, and the commands it started.
    void Kill();
    // What the child printed; whether GoogleTest reported its test passed.
    std::string Output() const;
    bool Passed() const;

private:
    void* mProcess = nullptr;
    void* mJob = nullptr; // the child and what it starts
    std::string mOutputPath;
};

// Called by the test main: true when this program runs as a child, whose
// run folder then belongs to its parent.
bool IsChildTestRun();
