#pragma once

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

class Report;

// Exit statuses of cor.exe.
enum {
    eEXIT_OK = 0,
    eEXIT_FAILURE = 1,      // the work failed, or verify found paths missing
    eEXIT_USAGE = 2,        // the command line does not fit
    eEXIT_INTERRUPTED = 130 // Ctrl-C stopped the work, as shells report it
};

// Every text below is UTF-8; plain text reaches the console in the ANSI code
// page, as it always did, and JSON documents stay UTF-8.

// No status of a library call stands behind a failure.
const int kNoLibraryStatus = INT_MIN;
// The cause is CorLastStatus's as the failure is shown: a caller that has
// called the library since the failed call passes the cause it read before.
const int kCauseOfLastCall = INT_MIN;

// Writes "cor: " and the text as one line on standard error; eEXIT_FAILURE.
// With --json, and unless a document was shown already, also the failure as
// the one document on standard output: the status the library returned
// (when one stands behind it), the cause CorLastStatus gives and the line.
int Fail(const std::string& text, int status = kNoLibraryStatus, int cause = kCauseOfLastCall);
// Writes the lines to standard error, and with --json the first of them as
// the failure's document (as Fail does).
void ShowFailure(const std::string& lines, int status = kNoLibraryStatus, int cause = kCauseOfLastCall);
// The same for a library call that failed: names the call, its status and
// what the status means (the library's own words unless meaning is given).
int FailedCall(const std::string& what, const char* call, int status, const std::string& meaning = "");
// Whether failures also go to standard output as JSON (--json).
void ShowFailuresAsJson(bool json);

// The "format" of cor's JSON documents: raised when a key changes meaning.
const int kJsonFormat = 1;

// Writes UTF-8 text to stdout or stderr in one piece: to a console as it
// is, elsewhere in the ANSI code page unless keepUtf8.
void ShowText(FILE* stream, const std::string& utf8, bool keepUtf8 = false);

// Standard output: one line, or a report as text or as one JSON document
// whose first key is "format".
void ShowLine(const std::string& text);
void ShowReport(const Report& report, bool json);

// One line of standard input without its line break. From a console the
// prompt goes to standard error and the typing is not echoed.
std::string ReadSecretLine(const char* prompt);

// The words of cor's command line. The library names files in the ANSI code
// page: unholdable gets the first word that has characters the code page
// cannot hold, "" when all fit.
std::vector<std::string> CommandLineWords(std::string& unholdable);
// Tells that name has characters the ANSI code page cannot hold (shown as
// '?'); returns the exit status of a failure.
int FailNotInCodePage(const std::string& name);
