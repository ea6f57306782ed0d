#pragma once

#include <initializer_list>
#include <string>

// Runs "cmd /c <command> "<path>" ..." through CorOSServices::RunCommand,
// each path enclosed in double quotes, and returns its result.
int RunCommandOnPaths(const std::string& command, std::initializer_list<std::string> paths, int wait);
