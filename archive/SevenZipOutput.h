#pragma once

#include <string>

// What 7zr writes about a command: its progress and the cause of a failure.

// The cause (a COR_ cause of corworks.h) behind a failed 7zr command, read
// from what it wrote; 0 when the text names none. passwordGiven tells an
// encrypted archive opened without a password from a wrong password.
int SevenZipFailureCause(const std::string& output, bool passwordGiven);

// The last percentage of 7zr's progress output (-bsp1): each update
// overwrites the line after a carriage return. -1 before the first.
int LastProgressPercent(const std::string& output);
