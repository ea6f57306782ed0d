// The record file of an installation and the exports that read the records.
#include "InstallRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AsciiCase.h"
#include "Cor7zArchiveEntry.h"
#include "CorOSServices.h"
#include "FolderTree.h"
#include "InstallManifest.h"
#include "LineList.h"
#include "MapRecords.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PathText.h"
#include "WholeFile.h"
#include "corworks.h"

namespace {

using OwnedPath = std::unique_ptr<char[]>;

char* NewJoinedPath(const char* folder, const char* name)
{
    // Starts as null so that the result is defined even if no path is stored. The caller owns the
    // array and frees it with delete[].
    char* path = nullptr;
    CorOSServices::MakePath(folder, name, &path);
    return path;
}

// Gives an owned path to the caller's out-parameter, or releases it when the
// caller did not ask for it.
void HandOver(char* path, char** out)
{
    if (out)
        *out = path;
    else
        delete[] path;
}

// Four line feeds make the four lines after the path: played date, rating 0 and two empty reserved
// lines.
const std::string kFreshRecordLines = std::string(kNeverPlayedLine) + "\n0\n\n\n";

bool IsRecordPath(const char* path)
{
    // A line break inside the path would add a line to its record and put every later record out
    // of step with the five-line layout.
    return std::strlen(path) <= kMaxPathLength && !std::strpbrk(path, "\r\n");
}

} // namespace

int AppendRecordWithLines(FILE* file, const char* path, const std::string& lines)
{
    const char* line = path ? path : "";
    // A null path becomes an empty first line, so the record still has its five lines. Both checks
    // come before the first write, so a refused path leaves no partial record.
    if (!file || !IsRecordPath(line))
        return -1;
    std::fprintf(file, "%s\n%s", line, lines.c_str());
    std::fflush(file);
    return 0;
}

int AppendMapRecord(FILE* file, const char* path)
{
    return AppendRecordWithLines(file, path, kFreshRecordLines);
}

std::string FreshRecordText(const char* path)
{
    return std::string(path ? path : "") + "\n" + kFreshRecordLines;
}

std::map<std::string, std::string> ReadRecordLinesByPath(const char* recordFilePath)
{
    std::map<std::string, std::string> byPath;
    std::vector<RecordText> records;
    if (!recordFilePath || !ReadRecordFile(recordFilePath, records))
        return byPath;
    for (const RecordText& record : records) {
        std::string kept;
        // Starts at 1 to leave out the path line, and gives each line its line feed back, so that
        // the value can go to AppendRecordWithLines as it is.
        for (size_t line = 1; line < kRecordLineCount; ++line)
            kept += record.lines[line] + "\n";
        // When two records name the same path in different letter case, they share one key and the
        // later record wins.
        byPath[AsciiLowerCased(record.Path())] = kept;
    }
    return byPath;
}

int AppendMapRecordForEntry(FILE* file, const Cor7zArchiveEntry* entry, const char* folder)
{
    if (!file || !entry)
        return -1;
    const std::string fileName = entry->GetFileName();
    if (fileName.empty())
        return -1;
    // Without a folder the record holds the bare file name; with one, the name is joined to it and
    // the joined path must pass the length check of AppendRecordWithLines.
    if (!folder)
        return AppendMapRecord(file, fileName.c_str());
    OwnedPath mapPath(NewJoinedPath(folder, fileName.c_str()));
    return AppendMapRecord(file, mapPath.get());
}

char* NewArchiveFolderPath(const char* installedName, const char* user)
{
    // Checked before the join, because the name becomes one part of a path.
    if (!IsPlainFolderName(installedName))
        return nullptr;
    OwnedPath userFolder(CorOSServices::GetInstallDataFolder(user));
    return userFolder ? NewJoinedPath(userFolder.get(), installedName) : nullptr;
}

char* NewRecordFilePath(const char* archiveFolder)
{
    // Passes null on, so a caller can feed it the result of NewArchiveFolderPath without testing
    // that first.
    return archiveFolder ? NewJoinedPath(archiveFolder, "Files") : nullptr;
}

std::string InstallDataRootFolder()
{
    // The shared user's folder serves only to find its parent, which is the parent of the other
    // user folders too.
    OwnedPath anyUserFolder(CorOSServices::GetInstallDataFolder(kSharedUserName));
    return anyUserFolder ? FolderPartOf(anyUserFolder.get()) : std::string();
}

std::vector<std::string> ListedNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const FolderItem& item : ListFolder(folder))
        if (!item.isHidden)
            names.push_back(item.name);
    // Names that differ only in case (possible under Wine) keep one order too.
    std::sort(names.begin(), names.end(), [](const std::string& first, const std::string& second) {
        // Case is ignored first, and only names that tie are compared byte by byte: "Map" and
        // "map" tie, and "Map" comes first because 'M' (0x4D) is below 'm' (0x6D). Without the
        // second step their order would be left to the sort.
        return IsBeforeIgnoringCase(first, second) || (!IsBeforeIgnoringCase(second, first) && first < second);
    });
    return names;
}

int GetListOfInstalledArchives(char*** names, const char* user)
{
    if (!names || !FitsPathLength({user}))
        return -1;
    *names = nullptr;
    OwnedPath userFolder(CorOSServices::GetInstallDataFolder(user));
    if (!userFolder)
        return 0;
    // A line list as of a text file: every name ends in a line break, so the
    // last entry is the empty one that front ends skip.
    std::string listing;
    for (const std::string& name : ListedNames(userFolder.get()))
        listing += name + "\n";
    // An empty listing returns 0 and leaves *names null, as NewLineList would make one empty line
    // of it. Two names, "a\nb\n", give a count of 3 with the empty last entry.
    return listing.empty() ? 0 : NewLineList(listing, names);
}

int GetLinesForInstalledArchiveFromFile(const char* installedName, char*** lines, char** archiveFolder,
                                        char** filesPath, const char* user)
{
    if (!installedName || !lines || !FitsPathLength({installedName, user}))
        return -1;
    *lines = nullptr;
    // Both paths stay raw pointers because HandOver settles who owns them: the caller, or nobody
    // when the out-parameter is null. A refused name gives a null folder, then a null record file,
    // and a count of 0; the out-parameters asked for are then set to null.
    char* folder = NewArchiveFolderPath(installedName, user);
    char* recordFile = NewRecordFilePath(folder);
    // The file must be read before the hand-over, which may release recordFile.
    const int count = recordFile ? GetLinesInFile(recordFile, lines) : 0;
    HandOver(folder, archiveFolder);
    HandOver(recordFile, filesPath);
    return count;
}

bool ReadRecordFile(const std::string& path, std::vector<RecordText>& records)
{
    std::string bytes;
    // On failure records keeps what it held; on success its old content is replaced.
    if (path.empty() || !ReadWholeFile(path.c_str(), false, bytes))
        return false;
    records = RecordsOfBytes(bytes);
    return true;
}

bool ReadInstallationRecords(const std::string& installedName, const std::string& user,
                             std::vector<RecordText>& records)
{
    const std::string archiveFolder = TakeOwnedString(NewArchiveFolderPath(installedName.c_str(), user.c_str()));
    return !archiveFolder.empty() && ReadRecordFile(TakeOwnedString(NewRecordFilePath(archiveFolder.c_str())), records);
}

// The manifest decides when it can be read: an unfinished state gives kIncomplete without a look
// at the target folder. Without a manifest the target comes from the first record, which names the
// installation's folder.
InstallationStanding StandingOf(const std::string& installedName, const std::string& user)
{
    const std::string archiveFolder = TakeOwnedString(NewArchiveFolderPath(installedName.c_str(), user.c_str()));
    InstallManifest manifest;
    std::string target;
    if (ReadManifest(archiveFolder, manifest)) {
        if (manifest.state != InstallState::kFinished)
            return InstallationStanding::kIncomplete;
        target = manifest.target;
    } else {
        std::vector<RecordText> records;
        if (ReadInstallationRecords(installedName, user, records) && !records.empty())
            target = records.front().Path();
    }
    // Only a known target that is gone counts as missing. When neither manifest nor records name
    // one, the answer is kInstalled, so this result does not prove that the installation exists.
    return !target.empty() && !IsExistingFolder(target) ? InstallationStanding::kMissing
                                                         : InstallationStanding::kInstalled;
}

long long InstalledSizeOf(const std::string& installedName, const std::string& user)
{
    InstallManifest manifest;
    // Keeps "not known" (-1) apart from a manifest that lists no files, which gives 0.
    if (!ReadManifest(TakeOwnedString(NewArchiveFolderPath(installedName.c_str(), user.c_str())), manifest))
        return -1;
    long long bytes = 0;
    for (const ManifestFile& file : manifest.files)
        bytes += static_cast<long long>(file.size);
    return bytes;
}

const char* StandingName(InstallationStanding standing)
{
    switch (standing) {
    case InstallationStanding::kIncomplete:
        return "incomplete";
    case InstallationStanding::kMissing:
        return "missing";
    // Covers kInstalled, and gives any value outside the enumeration a name as well.
    default:
        return "installed";
    }
}
