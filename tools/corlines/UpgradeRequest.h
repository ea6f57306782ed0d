#pragma once

#include <string>

// What the command line of corlines asks for: the number of lines of a map
// record in the previous layout and the text to add after each such group.
// A command line that cannot be used gives the program's exit status and
// the message that goes ahead of the usage text.
struct UpgradeRequest {
    int status = 0;
    std::string message;
    int previousLineCount = 0;
    std::string addedText;
};

// Checks the arguments in order: at least two, the first "-pv<number>" with
// a number above 0, the second "-L<text>". The added text is the second
// argument after "-L" and every further one, each followed by a space, with
// every backslash-n pair made a space and a line break.
UpgradeRequest ReadUpgradeRequest(int argc, const char* const* argv);

// Printed after every argument error.
extern const char kUsageText[];
