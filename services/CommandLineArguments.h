#pragma once

#include <string>

// Command lines for a program started directly, without cmd in between:
// nothing expands or splits them but the program's own reading of its line.

// text as one argument by the rules CommandLineToArgvW reads: bare when it
// holds no blank and no double quote, else between double quotes, each
// double quote written \" and the backslashes before it doubled. Trailing
// backslashes go after the closing quote, where they stand for themselves:
// so programs that read quotes only as on/off switches (7-Zip among them)
// take such a path as written too.
std::string QuotedArgument(const std::string& text);

// The line of one program named by its full path, and the same line as the
// log shows it, with secrets masked. An empty path (a program found
// nowhere) refuses the line.
class ProgramCommandLine {
public:
    explicit ProgramCommandLine(const std::string& programPath);

    // One argument, quoted as it needs (QuotedArgument).
    ProgramCommandLine& Add(const std::string& argument);
    // prefix + secret as one quoted argument, shown as "prefix***" in the log.
    ProgramCommandLine& AddSecret(const std::string& secret, const std::string& prefix);
    // Refuses the line, for an argument the program could not read back.
    void Refuse() { mRefused = true; }

    bool IsRefused() const { return mRefused; }
    const std::string& Program() const { return mProgram; }
    const std::string& Text() const { return mText; }
    const std::string& Logged() const { return mLogged; }

private:
    std::string mProgram;
    std::string mText;
    std::string mLogged;
    bool mRefused;
};
