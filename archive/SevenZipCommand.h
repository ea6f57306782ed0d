#pragma once

#include <string>

// Builds and runs one "cmd /c 7zr.exe ..." command line. Paths are enclosed in
// double quotes; the password switch is logged as "***". Without a password
// the empty switch "-p" is passed, so that 7zr fails at once on an encrypted
// archive instead of waiting for an answer on a console nobody sees.
class SevenZipCommand {
public:
    explicit SevenZipCommand(const char* command);

    SevenZipCommand& AddArgument(const std::string& text);
    SevenZipCommand& AddQuoted(const std::string& text);
    // A password holding a double quote cannot be passed: Run then refuses.
    SevenZipCommand& AddPassword(const char* password);

    // False when the password cannot be passed; Run then returns -1 at once.
    bool CanRun() const { return !refused; }
    // Waits for 7zr; its exit code, or -1 without running for a refused password.
    int Run() const;

private:
    std::string arguments;
    std::string loggedArguments;
    bool carriesSecret = false;
    bool refused = false;
};

// "cmd /c 7zr.exe " + arguments, with loggedArguments (when given) in the log.
int RunSevenZip(const std::string& arguments, int wait, const std::string* loggedArguments);
