#pragma once

#include <string>
#include <vector>

// True when path names something below one of roots, at least one name deep,
// so that removing it can never reach the root itself, its parents or another
// drive: path and root are absolute ("X:\..." or "\\server\share\..."), and
// every name after the root is one a file or folder can carry ("." and "..",
// wildcards, colons and trailing dots or blanks refused). Letter case and the
// kind of slash are ignored; a root that is no absolute path, or a drive
// root, counts for nothing.
bool IsRemovableBelow(const std::string& path, const std::vector<std::string>& roots);
