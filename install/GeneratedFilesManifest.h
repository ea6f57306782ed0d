#pragma once

#include <string>
#include <vector>

#include "InstallManifest.h"

// The files an install writes itself after placing (what the post-installer
// writes or rewrites), on the manifest with the bytes they were left with,
// so that verify finds them as they are and uninstall removes them.

// Each of paths that is a file gets its line, marked generated, with its
// size, last-write time and CRC-32 as it is now; a line the manifest held
// for that path already (a placed file rewritten, or the same file of an
// earlier install) is replaced. Paths are compared without letter case.
void AddWrittenFiles(InstallManifest& manifest, const std::vector<std::string>& paths);
