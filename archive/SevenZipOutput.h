#pragma once

#include <stddef.h>

#include <string>

// What 7zr writes about a command: its progress and the cause of a failure.

// The cause (a COR_ cause of corworks.h) behind a failed 7zr command, read
// from what it wrote; 0 when the text names none. passwordGiven tells an
// encrypted archive opened without a password from a wrong password.
int SevenZipFailureCause(const std::string& output, bool passwordGiven);

// The last percentage of 7zr's progress output (-bsp1): each update
// overwrites the line after a carriage return. -1 before the first.
int LastProgressPercent(const std::string& output);

// Counts the files 7zr tells it writes (-bb1), fed its output in pieces as
// they arrive: one "- name" line each, at the start of a line or right after
// the carriage return that wipes a progress update.
class WrittenFileLines {
public:
    void Feed(const char* text, size_t length);
    long long Count() const { return mCount; }

private:
    long long mCount = 0;
    // What the last piece ended in: the start of the output counts as the
    // start of a line.
    char mBefore = '\n';
    bool mAfterBreakDash = false;
};
