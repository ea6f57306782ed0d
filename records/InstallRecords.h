#pragma once

#include <stdio.h>

#include <map>
#include <string>
#include <vector>

#include "RecordFile.h"

class Cor7zArchiveEntry;

// The record file of an installation holds five-line records: a path (the
// target folder in the first record, an installed map file in the others),
// the played date (17 spaces when never played), the rating, and two reserved
// lines. The file is written in text mode, so every line ends in CR LF.

// The played line of a map never played.
constexpr char kNeverPlayedLine[] = "                 ";

// Writes a fresh record for path to the open record file and flushes it.
// 0 on success; -1, with nothing written, when file is null or the path is
// longer than kMaxPathLength (the longest line the line reader takes whole)
// or holds a line break.
int AppendMapRecord(FILE* file, const char* path);

// The same with the four lines after the path given (each ending in a line
// feed), as a reinstall keeps them: played date, rating, two reserved lines.
int AppendRecordWithLines(FILE* file, const char* path, const std::string& lines);

// The four lines after the path of every whole record of a record file, by
// the path lower-cased; empty when the file cannot be read.
std::map<std::string, std::string> ReadRecordLinesByPath(const char* recordFilePath);

// The text of a record file that holds one fresh record for path.
std::string FreshRecordText(const char* path);

// The record names the placed file, not the entry's path in the archive.
// -1 when an argument is missing, the entry has no file name, or
// AppendMapRecord refuses the path.
int AppendMapRecordForEntry(FILE* file, const Cor7zArchiveEntry* entry, const char* folder);

// The archive folder of an installation (user folder, then installed name)
// and its record file "Files", as new char arrays; null unless both the user
// name and the installed name are plain folder names.
char* NewArchiveFolderPath(const char* installedName, const char* user);
char* NewRecordFilePath(const char* archiveFolder);
// The whole records of the record file at path (RecordFile.h); false when
// it cannot be read.
bool ReadRecordFile(const std::string& path, std::vector<RecordText>& records);
// The records of the installation installedName of user; false when it has
// no record file.
bool ReadInstallationRecords(const std::string& installedName, const std::string& user,
                             std::vector<RecordText>& records);

// The user folder whose installations every Steam user shares.
constexpr char kSharedUserName[] = "common";

// The folder that holds every user folder; "" without an application-data
// folder.
std::string InstallDataRootFolder();

// The names of the items in folder that a listing of installations or
// markers shows, read in-process: hidden and system items left out (a new
// installation stays hidden until its records and marker are there), in
// name order whatever the letter case. None when folder cannot be read.
std::vector<std::string> ListedNames(const std::string& folder);

// Whether an installation can run: installed (finished, or made by an older
// version that kept no state), incomplete (an install that did not finish:
// uninstall removes it, installing the archive again completes it) or
// missing (finished, but the folder it was installed into is gone).
enum class InstallationStanding { kInstalled, kIncomplete, kMissing };

InstallationStanding StandingOf(const std::string& installedName, const std::string& user);
// "installed", "incomplete", "missing".
const char* StandingName(InstallationStanding standing);
// The bytes of the files the installation placed and wrote, as its manifest
// records them; -1 for an installation by an older version, which kept none.
long long InstalledSizeOf(const std::string& installedName, const std::string& user);
