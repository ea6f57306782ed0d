#pragma once

#include <functional>
#include <string>

// The full path of the running test program.
std::string ThisProgramPath();

// The folder of the running test program (bin\ of the build).
std::string ThisProgramFolder();

// What a program run by RunProgram left: its exit status (1000 when it did
// not start), and what it wrote to standard output and standard error.
struct ProgramRun {
    int status = 1000;
    std::string output;
    std::string errors;
};

// Runs program with exactly these arguments and waits for it; its standard
// output and standard error go to files of their own, or both to the first
// with errorsIntoOutput. It runs in currentFolder, or in ours when that is "".
ProgramRun RunProgram(const std::string& program, const std::string& arguments, bool errorsIntoOutput = false,
                      const std::string& currentFolder = "");
// The same with arguments in UTF-16, for names no code page holds.
ProgramRun RunProgramWide(const std::string& program, const std::wstring& arguments, bool errorsIntoOutput = false,
                          const std::string& currentFolder = "");

// The Windows search path without the folders that hold program.
std::string SearchPathWithout(const std::string& program);

// Polls condition until it holds or timeoutMs have passed; whether it held.
// For the effects of commands that the library starts without waiting.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);
