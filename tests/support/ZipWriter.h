#pragma once

#include <string>
#include <vector>

// Writes zip archives byte by byte, with entry names exactly as given: real
// tools clean names up (Info-ZIP drops "..", drive and root), and hostile
// archives need the names they refuse. Entries are stored (not compressed)
// with their CRC-32 and Windows attributes (archive flag for files), so 7zr
// lists and extracts them as it would any zip. More than 65,535 entries get
// the Zip64 end records.
struct ZipEntry {
    std::string name;    // raw bytes: any separator, "..", drive, line break
    std::string content; // the file's bytes; ignored for a folder
    bool isFolder = false;
};

ZipEntry ZipFile(const std::string& name, const std::string& content = "x");
ZipEntry ZipFolder(const std::string& name);

void WriteStoredZip(const std::string& archive, const std::vector<ZipEntry>& entries);
