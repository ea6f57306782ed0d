#pragma once

#include <string>

// The folder of the program that hosts the library (the front end ships its
// chapter pictures in "resources" there). Looked up once per process, and
// again while the lookup gave nothing; empty when it cannot be found.
std::string GetHostProgramFolder();
