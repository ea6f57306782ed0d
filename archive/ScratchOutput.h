#pragma once

#include <string>

// A file of the library's own in the temporary folder for what 7zr writes,
// named after the process so that no two share it, and deleted when the
// object goes; no path without TEMP.
class ScratchOutput {
public:
    explicit ScratchOutput(const char* kind);
    ~ScratchOutput();
    ScratchOutput(const ScratchOutput&) = delete;
    ScratchOutput& operator=(const ScratchOutput&) = delete;

    const std::string& Path() const { return mPath; }
    // The whole file as raw bytes; "" when it cannot be read.
    std::string Text() const;

private:
    std::string mPath;
};
