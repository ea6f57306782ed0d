#pragma once

#include <string>

#include "CommandLine.h"

// One "cmd /c 7zr.exe ..." command line. Without a password the empty switch
// "-p" is passed, so that 7zr fails at once on an encrypted archive instead
// of waiting for an answer on a console nobody sees.
class SevenZipCommand {
public:
    explicit SevenZipCommand(const char* command);

    SevenZipCommand& AddArgument(const std::string& text);
    SevenZipCommand& AddQuoted(const std::string& text, const std::string& prefix = "");
    // The password is logged as "***".
    SevenZipCommand& AddPassword(const char* password);

    // False when a text was refused; Run then returns -1 at once.
    bool CanRun() const { return !mLine.IsRefused(); }
    // Waits for 7zr and returns its exit code.
    int Run() const { return mLine.Run(1); }

private:
    CommandLine mLine;
};
