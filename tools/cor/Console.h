#pragma once

#include <string>
#include <vector>

#include "ProgressText.h"
#include "corworks.h"

class Report;

// Exit statuses of cor.exe.
enum {
    kExitOk = 0,
    kExitFailure = 1, // the work failed, or verify found paths missing
    kExitUsage = 2    // the command line does not fit
};

// Writes "cor: " and the text as one line on standard error; kExitFailure.
int Fail(const std::string& text);
// The same for a library call that failed: names the call, its status and
// what the status means (the library's own words unless meaning is given).
int FailedCall(const std::string& what, const char* call, int status, const std::string& meaning = "");

// The "format" of cor's JSON documents: raised when a key changes meaning.
const int kJsonFormat = 1;

// Standard output: one line, or a report as text or as one JSON document
// whose first key is "format".
void ShowLine(const std::string& text);
void ShowReport(const Report& report, bool json);

// The progress of install, install-map and download on standard error, only
// when that is a console; otherwise nothing is drawn. The line fits the
// console's width and is redrawn at most every tenth of a second.
class ProgressBar {
public:
    ProgressBar();
    ~ProgressBar(); // ends the bar's line
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // An install shows beside the bar how many entries the library reported
    // placed.
    void ShowPlacedEntries();
    // A download shows the bytes that reached the file (or the file of its
    // own it writes beside it) and the rate; alone when the size is unknown.
    void MeasureFile(const std::string& path);

    // The library's progress callback; draws on the bar that is alive.
    static void Report(InstallProgress* progress);

private:
    void Update(int percent);
    std::string Detail() const;
    void Draw(const std::string& line);

    bool mVisible;
    unsigned long mStarted;
    unsigned long mDrawn = 0;
    int mShownPercent = -1;
    bool mShowsPlacedEntries = false;
    PlacedEntries mPlacedEntries;
    std::string mMeasuredFile;
    unsigned long long mFileSince = 0; // a file time
    size_t mShownLength = 0;
};

// The text in UTF-8, from the ANSI code page that the library speaks.
std::string Utf8FromAnsi(const std::string& ansi);
// The absolute form of a path given on the command line.
std::string FullPath(const std::string& path);
// The size of the file in bytes; -1 when there is none.
long long FileSize(const std::string& path);

// One line of standard input without its line break. From a console the
// prompt goes to standard error and the typing is not echoed.
std::string ReadSecretLine(const char* prompt);

// The words of cor's command line in the ANSI code page that the library
// speaks. unholdable gets the first word (with '?' for what is lost) that
// has characters the code page cannot hold, "" when all fit.
std::vector<std::string> CommandLineWords(std::string& unholdable);
// The number of the ANSI code page, for messages.
unsigned AnsiCodePage();
