#pragma once

#include <string>

#include "CommandLine.h"

// "cmd /c ""<folder>\7zr.exe" ..."", refused when 7zr.exe is found nowhere
// (see HelperProgramPath).
CommandLine SevenZipLine();

// One 7zr command line. Without a password the empty switch
// "-p" is passed, so that 7zr fails at once on an encrypted archive instead
// of waiting for an answer on a console nobody sees.
class SevenZipCommand {
public:
    explicit SevenZipCommand(const char* command);

    SevenZipCommand& AddArgument(const std::string& text);
    SevenZipCommand& AddQuoted(const std::string& text, const std::string& prefix = "");
    // The password is logged as "***".
    SevenZipCommand& AddPassword(const char* password);

    // False when a text was refused; Run then returns kCommandRefused at once.
    bool CanRun() const { return !mLine.IsRefused(); }
    // Waits for 7zr and returns its exit code.
    int Run() const { return mLine.Run(1); }

private:
    CommandLine mLine;
};
