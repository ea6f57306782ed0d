#pragma once

#include <string>

#include "CommandLineArguments.h"

class SevenZipWatch;

// One 7zr command, started directly by 7zr.exe's full path (see
// HelperProgramPath): no cmd reads its line, so names pass as they are.
// 7-Zip reads a double quote only as a switch of quoting, so a name that
// holds one is refused, and a password that holds one goes to 7zr's standard
// input, where it asks for a password it was not given. Without a password
// the empty switch "-p" is passed, so that 7zr fails at once on an
// encrypted archive instead of asking. Under a SevenZipWatch it is watched
// (see there): its error output goes into a scratch file, read when 7zr
// fails. A line refused, or 7zr found nowhere, makes Run return -1.
class SevenZipCommand {
public:
    explicit SevenZipCommand(const char* command);

    // A switch or a name, quoted as it needs.
    SevenZipCommand& Add(const std::string& argument);
    // The password is logged as "***".
    SevenZipCommand& AddPassword(const char* password);
    // 7zr's output goes into file; a failure's cause is read there too.
    SevenZipCommand& WriteOutputTo(const std::string& file);
    // A watched command tells its progress (-bsp1) and each file it writes
    // (-bb1) through a scratch file.
    SevenZipCommand& ShowProgress();

    // False when a text was refused; Run then returns -1 at once.
    bool CanRun() const { return !mLine.IsRefused(); }

    // Waits for 7zr and returns its exit code (-1 when it was not run); a
    // stopped one ends with whatever code the stop gave it.
    int Run() const;

private:
    int RunWatched(SevenZipWatch& watch) const;

    ProgramCommandLine mLine;
    std::string mOutputFile;
    std::string mInput;
    bool mPasswordGiven = false;
    bool mShowsProgress = false;
};
