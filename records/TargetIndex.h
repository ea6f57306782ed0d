#pragma once

#include <string>
#include <vector>

// One file beside the user folders, "Targets.txt", that holds the path lines
// of every installation's records, of every user: what an uninstall must
// know of the others (whether another installation names its folder or a
// map) without reading every other record file. The index carries a stamp
// of the user folders (their names and last-write times, which change when
// an installation folder comes or goes, whoever made it) and a CRC-32 of
// its lines. A missing index, or one whose lines do not match their CRC, is
// rebuilt from every record file; for a user folder whose stamp changed,
// the installation folders it holds are listed (names only) and the record
// files of those the index lacks are read.

// One path line of one installation's records.
struct IndexedPath {
    std::string user;
    std::string installedName;
    std::string path;
};

// The path line of every record of a record file, the target folder first;
// none when the file cannot be read.
std::vector<std::string> RecordPathLines(const std::string& recordFile);

// The path lines of every installation but installedName of user.
std::vector<std::string> PathsOfOtherInstallations(const std::string& user, const std::string& installedName);

// After the records of installedName of user changed: its lines in the
// index become those of its record file now (none once it has none).
void UpdateTargetIndex(const std::string& user, const std::string& installedName);

// The index file's path; "" without an application-data folder.
std::string TargetIndexPath();

// The index as text, with the stamp of the user folders, and back; reading
// fails (false) for a text whose lines do not match their CRC.
std::string TargetIndexText(const std::string& stamp, const std::vector<IndexedPath>& paths);
bool ReadTargetIndexText(const std::string& text, std::string& stamp, std::vector<IndexedPath>& paths);
