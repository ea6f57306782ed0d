#pragma once

#include <string>

#include "CommandLine.h"

class SevenZipWatch;

// "cmd /c ""<folder>\7zr.exe" ..."", refused when 7zr.exe is found nowhere
// (see HelperProgramPath).
CommandLine SevenZipLine();

// One 7zr command line. Without a password the empty switch
// "-p" is passed, so that 7zr fails at once on an encrypted archive instead
// of waiting for an answer on a console nobody sees. Under a SevenZipWatch
// it is watched (see there): its error output goes into a scratch file,
// read when 7zr fails.
class SevenZipCommand {
public:
    explicit SevenZipCommand(const char* command);

    SevenZipCommand& AddArgument(const std::string& text);
    SevenZipCommand& AddQuoted(const std::string& text, const std::string& prefix = "");
    // The password is logged as "***".
    SevenZipCommand& AddPassword(const char* password);
    // 7zr's output goes into file (through cmd's redirection); a failure's
    // cause is read there too.
    SevenZipCommand& WriteOutputTo(const std::string& file);
    // A watched command tells its progress (-bsp1) through a scratch file.
    SevenZipCommand& ShowProgress();

    // False when a text was refused; Run then returns eCOMMAND_REFUSED at once.
    bool CanRun() const { return !mLine.IsRefused(); }

    // Waits for 7zr and returns its exit code (eCOMMAND_REFUSED when it was
    // not run); a stopped one ends with whatever code the stop gave it.
    int Run() const;

private:
    int RunWatched(SevenZipWatch& watch) const;

    CommandLine mLine;
    std::string mOutputFile;
    bool mPasswordGiven = false;
    bool mShowsProgress = false;
};
