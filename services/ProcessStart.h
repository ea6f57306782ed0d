#pragma once

#include <string>
#include <vector>

// CorOSServices::RunCommand with a current folder for the child; null keeps
// the caller's.
int RunCommandInFolder(char* commandLine, int wait, const char* loggedText, const char* currentFolder);
// The same for a line that runs several commands, each logged on its own line.
int RunCommandsInFolder(char* commandLine, int wait, const std::vector<std::string>& loggedLines,
                        const char* currentFolder);

// The processes this process has started so far.
unsigned long StartedProcessCount();

// An empty folder of the library's own in the temporary folder, made on first
// use; "" when it cannot be made.
std::string EmptyScratchFolder();
