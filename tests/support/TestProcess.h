#pragma once

#include <string>

// The full path of the running test program.
std::string ThisProgramPath();
