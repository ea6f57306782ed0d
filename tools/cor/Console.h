#pragma once

#include <string>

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
// what the status means.
int FailedCall(const std::string& what, const char* call, int status, const std::string& meaning);

// Standard output: one line, or a report as text or as one JSON document.
void ShowLine(const std::string& text);
void ShowReport(const Report& report, bool json);

// The progress of install, install-map and download as a bar on standard
// error, only when that is a console; otherwise nothing is drawn.
class ProgressBar {
public:
    ProgressBar();
    ~ProgressBar(); // ends the bar's line
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // The library's progress callback; draws on the bar that is alive.
    static void Report(InstallProgress* progress);

private:
    void Draw(int percent);

    bool mVisible;
    int mShown = -1;
};

// The text in UTF-8, from the ANSI code page that the library speaks.
std::string Utf8FromAnsi(const std::string& ansi);
// The absolute form of a path given on the command line.
std::string FullPath(const std::string& path);
