#pragma once

#include <string>

// File helpers for tests, working directly through the OS so that they do
// not depend on the code under test. Paths are Windows paths.
void CreateFolder(const std::string& folder); // with every missing parent
void WriteTextFile(const std::string& path, const std::string& bytes); // exact bytes; parents made
// The same for UTF-16 paths, whose names may lie outside the ANSI code page.
void CreateFolder(const std::wstring& folder);
void WriteTextFile(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path); // "" when missing
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);
void RemoveTree(const std::string& path);

// The folder this test program owns for its whole run (set up by the test
// main: TEMP and appdata point below it).
const std::string& TestRunFolder();
void SetTestRunFolder(const std::string& folder);

// For a benchmark program: a fresh folder name below the process's TEMP,
// holding temp and appdata folders that TEMP and appdata then name, so
// that what it installs and records stays inside.
std::string UseFreshBenchFolder(const std::string& name);

// A fresh, empty folder below the run folder, removed again at destruction.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "\\" + name; }

private:
    std::string mPath;
};
