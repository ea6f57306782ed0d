#pragma once

#include <string>

// Paths from record files are outside text: before anything is removed they
// must name exactly one thing, in a plain form that compares reliably.

// path with every separator a backslash, ASCII letters in lower case and no
// trailing separator, so that two spellings of one path compare equal.
std::string ComparablePath(const std::string& path);

// True when path is absolute on a drive ("X:\...") and every name after the
// drive is one a file or folder carries as written: "." and "..", wildcards,
// colons (streams), trailing dots or blanks and short (8.3) names such as
// "PROGRA~1", which would stand for a name not compared, are refused, and so
// are "\\?\" and network paths.
bool IsPlainAbsolutePath(const std::string& path);

// True when path lies below folder, at least one name deep; compared as
// ComparablePath. A folder that is no plain absolute path contains nothing.
bool IsInsideFolder(const std::string& path, const std::string& folder);
// True when path is exactly one name below folder.
bool IsDirectlyInsideFolder(const std::string& path, const std::string& folder);
// True when both name the same path, compared as ComparablePath.
bool IsSamePath(const std::string& first, const std::string& second);
