#pragma once

#include <functional>
#include <string>

// The full path of the running test program.
std::string ThisProgramPath();

// Polls condition until it holds or timeoutMs have passed; whether it held.
// For the effects of commands that the library starts without waiting.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);
