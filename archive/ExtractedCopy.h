#pragma once

#include <string>

#include "CommandLine.h"

// One item copied out of an extract folder by cmd: a file into the folder
// target under its own name, a folder whole as target.
struct ExtractedCopy {
    bool isFolder;
    std::string source;
    std::string target;

    // copy, or xcopy named by its full path for a folder.
    CommandLine Command() const;
    // True when the copy may run: its source is there, and so is the folder
    // it writes into; a folder only when its whole tree fits below target.
    bool CanRun() const;
    // True when the item is there with the size of its source.
    bool HasArrived() const;
};
