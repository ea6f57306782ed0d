#pragma once

#include <functional>
#include <initializer_list>
#include <string>

// Every child process of the library is a "cmd /c" line, and every outside
// text in it (paths, names, passwords) stands between double quotes. Inside
// quotes cmd still acts on two things: a double quote ends the quoting, and
// %NAME% (also %NAME:~a,b% and %NAME:x=y%) is replaced when NAME is defined,
// while other percent text stays as written. So "my%20map.zip" is safe,
// "100%TEMP%.zip" is not.

// True when a variable of this name is defined for the child cmd.
using VariableLookup = std::function<bool(const std::string& name)>;

// True when text reaches the program exactly as written when it stands
// between double quotes: it holds no double quote, and no two neighbouring
// percent signs enclose a name (the part before any ':') that lookup knows or
// that cmd fills in itself (CD, DATE, TIME, RANDOM, ...). Every pair is
// tested, wherever cmd would resume after a name it left alone.
bool IsCommandLineSafe(const std::string& text, const VariableLookup& lookup);
// The same against this process's environment, which the child cmd inherits.
bool IsCommandLineSafe(const std::string& text);

// Builds one "cmd /c" line. A text refused by IsCommandLineSafe makes the
// whole line refused: Run then returns -1 and starts nothing.
class CommandLine {
public:
    explicit CommandLine(const std::string& command);

    // Switches and redirections, written as they stand.
    CommandLine& Add(const std::string& text);
    // prefix"text", for a path or a name.
    CommandLine& AddQuoted(const std::string& text, const std::string& prefix = "");
    // "prefixtext" (a switch with its value), shown as "prefix***" in the log.
    CommandLine& AddSecret(const std::string& text, const std::string& prefix);

    bool IsRefused() const { return mRefused; }
    // What CorOSServices::RunCommand returns, or -1 when refused.
    int Run(int wait) const;

private:
    std::string mText;
    std::string mLogged;
    bool mHasSecret = false;
    bool mRefused = false;
};

// "cmd /c <command> "<path>" ...": the common shape of folder and file commands.
int RunCommandOnPaths(const std::string& command, std::initializer_list<std::string> paths, int wait);
