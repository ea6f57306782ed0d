#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// The files that launching built into a game's content folder (pak files, a
// titles file), kept per game beside the install-data tree
// (<appdata>\Corvan\Launch\<game>.txt): clean-up removes these and nothing
// else, so a game's own files of the same kind stay.
//
// One line per file: its path, then a tab, its size in bytes, a tab and its
// CRC-32 in eight hexadecimal digits, as they were when the launch had built
// it. A path cannot hold a tab, so an older reader takes such a line for a
// path that does not exist and removes nothing. A line that is only a path
// (an older record, or a hand edit) carries no proof of what was built.

struct LaunchBuiltFile {
    std::string path;
    bool hasProof = false; // size and crc were recorded
    unsigned long long size = 0;
    uint32_t crc = 0;
};

// The recorded files; none without a record.
std::vector<LaunchBuiltFile> ReadLaunchBuiltFiles(const char* game);
// Replaces the record; no files remove it. False when it could not be written.
bool WriteLaunchBuiltFiles(const char* game, const std::vector<LaunchBuiltFile>& files);

// path with its size and CRC-32 as it is on disk now; without proof when it
// cannot be read.
LaunchBuiltFile BuiltFileAsItIs(const std::string& path);
// True when the file has a proof and still has that size and CRC-32.
bool IsStillAsBuilt(const LaunchBuiltFile& file);
