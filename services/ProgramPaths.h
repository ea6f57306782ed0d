#pragma once

#include <string>

// Where the programs that the library starts are found. A program named
// without a folder would be looked for in the current folder first (by
// CreateProcess and by cmd alike), and a user's current folder is often the
// Downloads folder: every program is started by its full path instead.

// The program of that name in the Windows system folder (cmd.exe, xcopy.exe).
std::string SystemProgramPath(const char* name);

// The full path of a helper program that ships with the library (7zr.exe,
// dirpack.exe): the folder of the process's main program, then the folder
// of the module that holds the library, then each absolute folder on PATH;
// never the current folder. Found once per process and kept; "" while it
// is found nowhere.
std::string HelperProgramPath(const char* name);
