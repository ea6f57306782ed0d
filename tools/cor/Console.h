#pragma once

#include <string>
#include <vector>

#include "corworks.h"

class Report;

// Exit statuses of cor.exe.
enum {
    eEXIT_OK = 0,
    eEXIT_FAILURE = 1,      // the work failed, or verify found paths missing
    eEXIT_USAGE = 2,        // the command line does not fit
    eEXIT_INTERRUPTED = 130 // Ctrl-C stopped the work, as shells report it
};

// Writes "cor: " and the text as one line on standard error; eEXIT_FAILURE.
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
