#pragma once

#include <string>
#include <vector>

#include "ArchiveFixtures.h"

// Writes zip archives byte by byte, with entry names exactly as given: real
// tools clean names up (Info-ZIP drops "..", drive and root), and hostile
// archives need the names they refuse. Entries are stored (not compressed)
// with their CRC-32 and Windows attributes (archive flag for files), so 7zr
// lists and extracts them as it would any zip. More than 65,535 entries get
// the Zip64 end records. Each item's path is its entry name as raw bytes (any
// separator, "..", drive, line break); extra attributes are not stored.
void WriteStoredZip(const std::string& archive, const std::vector<FixtureItem>& entries);
