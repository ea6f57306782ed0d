#pragma once

#include <string>
#include <vector>

// Real archives for tests, made at test time by real tools: 7zr.exe (Windows
// 7-Zip, files carry the archive flag), Linux Info-ZIP (no Windows flags),
// and a writer of stored RAR 4 archives (nothing here creates RAR).

// One file or folder of a fixture tree; paths are relative, with backslashes.
struct FixtureItem {
    std::string path;
    std::string content;          // the file's bytes
    bool isFolder = false;        // an (empty) folder instead of a file
    unsigned long attributes = 0; // extra Windows attributes (read-only, hidden, system)
};

FixtureItem FixtureFile(const std::string& path, const std::string& content = "x");
FixtureItem FixtureFolder(const std::string& path);

// Writes the items below folder and sets their extra attributes.
void WriteFixtureTree(const std::string& folder, const std::vector<FixtureItem>& items);

// "7zr.exe a <switches> archive *" run inside folder; 7zr's exit code.
int MakeArchiveWith7zr(const std::string& archive, const std::string& folder, const std::string& switches = "");
// "zip -r -q archive ." of Linux Info-ZIP run inside folder; its exit code.
// Without folderEntries "-D": the zip holds files only, as many zip writers
// make them.
int MakeArchiveWithInfoZip(const std::string& archive, const std::string& folder, bool folderEntries = true);
// A RAR 4 archive holding the items stored (not compressed), in their order.
void WriteStoredRar4(const std::string& archive, const std::vector<FixtureItem>& items);

// Writes the tree into a fresh folder beside the archive, then makes the
// archive with the named tool ("7zr", "7zr-solid", "infozip",
// "infozip-files-only", "rar4"); the tool's exit code.
int MakeFixtureArchive(const std::string& archive, const std::string& tool, const std::vector<FixtureItem>& items);

// Runs a command line in folder and waits; the exit code, -1 when it did not start.
int RunProgramIn(const std::string& folder, const std::string& commandLine, const char* program = nullptr);
