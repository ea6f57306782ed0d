#pragma once

#include <string>

// CorOSServices::RunCommand with a current folder for the child; null keeps
// the caller's.
int RunCommandInFolder(char* commandLine, int wait, const char* loggedText, const char* currentFolder);

// An empty folder of the library's own in the temporary folder, made on first
// use; "" when it cannot be made.
std::string EmptyScratchFolder();
