#pragma once

#include <cstdio>
#include <string>

// Points the install log at a file of its own for one test, so that a test
// can see which commands ran.
class InstallLogFile {
public:
    explicit InstallLogFile(const std::string& path);
    ~InstallLogFile();
    InstallLogFile(const InstallLogFile&) = delete;
    InstallLogFile& operator=(const InstallLogFile&) = delete;

    // The log is a text stream: its line ends are read back as "\n".
    std::string Text();

private:
    std::string mPath;
    std::FILE* mFile;
};
