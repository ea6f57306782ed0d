// Extraction and creation of archives: the whole archive is extracted once
// into a scratch folder, and single entries are copied out of it.
#include <windows.h>

#include <cstring>
#include <string>

#include "CommandLine.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "EntryPath.h"
#include "ExtractedCopy.h"
#include "FolderTree.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PathText.h"
#include "ProgramPaths.h"
#include "SevenZipCommand.h"
#include "SevenZipWatch.h"

namespace {

// cmd takes 8,191 characters; the entry names get what the rest leaves.
constexpr size_t kEntryNamesInLine = 7000;

std::string MakeDirectory(const std::string& folder)
{
    CorOSServices::Mkdir(folder.c_str());
    return folder;
}

// Where an entry goes inside the destination; folders are made here, the
// destination itself is taken as it is.
std::string CopyTarget(const Cor7zArchiveEntry& entry, const std::string& destination, int keepStructure)
{
    const bool isFolder = entry.GetType() == e7Z_ENTRY_FOLDER;
    if (keepStructure) {
        if (isFolder)
            return MakeDirectory(JoinPath(destination.c_str(), entry.GetPath()));
        const std::string folder = FolderPartOf(entry.GetPath());
        return MakeDirectory(folder.empty() ? destination : JoinPath(destination.c_str(), folder.c_str()));
    }
    return isFolder ? MakeDirectory(JoinPath(destination.c_str(), entry.GetFileName().c_str())) : destination;
}

// The process id in a scratch name "<file>.<pid>.<n>"; 0 for another name.
unsigned long ProcessOfScratchName(const std::string& name)
{
    const size_t last = name.rfind('.');
    const size_t before = last == std::string::npos || last == 0 ? std::string::npos : name.rfind('.', last - 1);
    if (before == std::string::npos)
        return 0;
    unsigned long long id = 0;
    for (size_t i = before + 1; i < last; ++i) {
        if (name[i] < '0' || name[i] > '9' || id > 0xFFFFFFFFull / 10)
            return 0;
        id = id * 10 + static_cast<unsigned>(name[i] - '0');
    }
    // A process id is a DWORD; a longer number names no process.
    return id <= 0xFFFFFFFFull ? static_cast<unsigned long>(id) : 0;
}

bool IsProcessRunning(unsigned long processId)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

// An install killed or crashed leaves its extracted tree behind: the first
// extraction of a process removes those of processes that have ended.
void RemoveScratchOfEndedProcesses(const std::string& scratchRoot)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const FolderItem& item : ListFolder(scratchRoot)) {
        const unsigned long owner = ProcessOfScratchName(item.name);
        if (item.isFolder && !item.isLink && owner != 0 && owner != GetCurrentProcessId() && !IsProcessRunning(owner))
            RemoveOwnTree(JoinPath(scratchRoot.c_str(), item.name.c_str()));
    }
}

int CopyOut(const Cor7zArchiveEntry& entry, const std::string& source, const std::string& target)
{
    const ExtractedCopy copy{entry.GetType() == e7Z_ENTRY_FOLDER, source, target};
    return copy.CanRun() && copy.Command().Run(1) == 0 && copy.HasArrived() ? e7Z_OK : e7Z_COPY_FAILED;
}

} // namespace

int Cor7zArchive::Execute7ZCommand(const char* arguments, int wait)
{
    if (!arguments)
        return -1;
    return CommandLine::ForProgram(HelperProgramPath("7zr.exe")).Add(arguments).Run(wait);
}

int Cor7zArchive::ExtractAllToFolder(const char* folder)
{
    if (!folder || !mArchivePath)
        return -1;
    SevenZipCommand extract("x");
    extract.AddPassword(mPassword).Add("-y").Add(std::string("-o") + folder).Add(mArchivePath).ShowProgress();
    return extract.Run();
}

int Cor7zArchive::ExtractItemToFolder(const Cor7zArchiveEntry* entry, const char* destination, int keepStructure)
{
    if (!entry || !destination || !IsSafeEntryPath(entry->GetPath()) || !IsCommandLineSafe(destination))
        return e7Z_REFUSED;
    const int extracted = ExtractOnce();
    if (extracted != e7Z_OK)
        return extracted;
    const std::string source = JoinPath(mExtractFolder, entry->GetPath());
    return CopyOut(*entry, source, CopyTarget(*entry, destination, keepStructure));
}

// The first call extracts the whole archive; its outcome holds for the life
// of the object, so a failed extraction is never mistaken for an empty one.
// The tree is checked first: copy and rmdir cannot reach paths longer than
// MAX_PATH, and Wine's rmdir of such a tree empties the current folder.
int Cor7zArchive::ExtractOnce()
{
    if (mExtractFolder)
        return mExtractResult;
    const char* tempFolder = CorOSServices::GetTempFolder();
    if (!tempFolder)
        return e7Z_NO_TEMP_FOLDER;
    if (!mFilePart || !IsPlainFolderName(mFilePart))
        return e7Z_REFUSED;
    const std::string scratchRoot = JoinPath(tempFolder, "dir_");
    RemoveScratchOfEndedProcesses(scratchRoot);
    const std::string folder = JoinPath(scratchRoot.c_str(), ScratchName().c_str());
    if (folder.size() + 1 + mLongestEntryPath > kMaxPathLength || !IsCommandLineSafe(folder))
        return e7Z_REFUSED;
    mExtractFolder = NewStringCopy(folder);
    mExtractResult = ExtractAllToFolder(mExtractFolder) == 0 ? e7Z_OK : e7Z_EXTRACT_FAILED;
    // A stopped extraction leaves nothing behind; the next call starts afresh.
    const SevenZipWatch* watch = SevenZipWatch::Current();
    if (watch && watch->Stopped()) {
        RemoveExtractFolder();
        return e7Z_EXTRACT_FAILED;
    }
    return mExtractResult;
}

int Cor7zArchive::ExtractEntriesForReading(const Cor7zEntryList& entries,
                                           const std::function<void(const std::string& folder)>& read) const
{
    const char* tempFolder = CorOSServices::GetTempFolder();
    if (!tempFolder)
        return e7Z_NO_TEMP_FOLDER;
    if (!mFilePart || !IsPlainFolderName(mFilePart) || !mArchivePath)
        return e7Z_REFUSED;
    // Named like the extract folder with a letter after its number, so that
    // the next process's clean-up also takes one that a crash left.
    const std::string folder = JoinPath(JoinPath(tempFolder, "dir_").c_str(), (ScratchName() + "r").c_str());
    SevenZipCommand extract("x");
    // "--": an entry name that begins with "-" or "@" is a name, not a switch or a list file.
    extract.AddPassword(mPassword).Add("-y").Add("-o" + folder).Add(mArchivePath);
    extract.Add("--");
    size_t named = 0;
    size_t lineLength = folder.size() + std::strlen(mArchivePath);
    for (const Cor7zArchiveEntry* entry : entries) {
        const char* path = entry->GetPath();
        if (!IsSafeEntryPath(path) || folder.size() + 1 + std::strlen(path) > kMaxPathLength ||
            lineLength + std::strlen(path) + 3 > kEntryNamesInLine)
            continue;
        extract.Add(path);
        lineLength += std::strlen(path) + 3;
        ++named;
    }
    if (named == 0)
        return e7Z_REFUSED;
    MakeDirectory(folder);
    const int extracted = extract.Run();
    read(folder);
    RemoveOwnTree(folder);
    return extracted;
}

int Cor7zArchive::MakeArchive(const char* source, const char* archive)
{
    if (!source || !archive)
        return -1;
    return SevenZipCommand("a").Add(archive).Add(source).Run();
}

void Cor7zArchive::RemoveExtractFolder()
{
    if (!mExtractFolder)
        return;
    RemoveOwnTree(mExtractFolder);
    delete[] mExtractFolder;
    mExtractFolder = nullptr;
    mExtractResult = e7Z_OK;
}

// xcopy is a program, not a command of cmd: named by its full path, so that
// cmd never takes one from the current folder. /I: the target is a folder,
// so xcopy never asks whether it is a file, and makes it when it is missing.
// The names are checked before, so neither a wildcard nor a renamed name can
// pick another file.
CommandLine ExtractedCopy::Command() const
{
    if (isFolder)
        return CommandLine::ForProgram(SystemProgramPath("xcopy.exe")).Add("/Q /Y /E /I").AddQuoted(source).AddQuoted(target);
    return std::move(CommandLine("copy /Y").AddQuoted(source).AddQuoted(target));
}

// Copy would write a file of a missing target folder's name, and Wine's
// xcopy spins forever when it cannot make its target. Below the target, a
// file where the tree has a folder makes xcopy skip that folder and still
// exit 0.
bool ExtractedCopy::CanRun() const
{
    if (!isFolder)
        return IsExistingFolder(target) && IsExistingFile(source);
    return IsExistingFolder(FolderPartOf(target.c_str())) && IsExistingFolder(source) && !IsExistingFile(target) &&
           CanTakeFoldersOf(target, source);
}

bool ExtractedCopy::HasArrived() const
{
    return isFolder ? HoldsCopyOf(target, source) : IsSameSizeFile(JoinPath(target.c_str(), FileNameOf(source.c_str()).c_str()), source);
}
