#pragma once

#include <string>

// The exit statuses of a command line that cannot be used.
enum eUPGRADE_REFUSAL {
    eREQUEST_ACCEPTED = 0,
    eTOO_FEW_ARGUMENTS = -1,
    eNO_PREVIOUS_LINE_COUNT = -2,
    eNO_UPGRADE_REQUIRED = -3,
    eNO_ADDED_LINES = -4
};

// The exit status of a run that left some record files as they were that
// were not upgraded before.
constexpr int kFilesSkipped = -5;
// The exit status of a run that wrote nothing, since the records would get a
// layout that the library does not read.
constexpr int kLayoutNotRead = -6;

// A refused command line carries its eUPGRADE_REFUSAL and the message that goes
// ahead of the usage text.
struct UpgradeRequest {
    int status = eREQUEST_ACCEPTED;
    std::string message;
    int previousLineCount = 0;
    std::string addedText;
    bool force = false; // write a layout the library does not read
};

// Checks the arguments in order: at least two, the first "-pv<number>" with
// a number above 0, the second "-L<text>". The added text is the second
// argument after "-L" and every further one, each followed by a space, with
// every backslash-n pair made a space and a line break. An argument
// "--force", wherever it stands, is no part of them: it sets force.
UpgradeRequest ReadUpgradeRequest(int argc, const char* const* argv);

// Printed after every argument error.
extern const char kUsageText[];
