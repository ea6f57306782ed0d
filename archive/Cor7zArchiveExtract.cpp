// Extraction and creation of archives: the whole archive is extracted once
// into a scratch folder, and single entries are copied out of it.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "CommandLine.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "EntryCopies.h"
#include "EntryPath.h"
#include "FolderTree.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PathText.h"
#include "ProgramPaths.h"
#include "SevenZipCommand.h"

namespace {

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

// xcopy is a program, not a command of cmd: named by its full path, so that
// cmd never takes one from the current folder. /I: the target is a folder,
// so xcopy never asks whether it is a file, and makes it when it is missing.
// The names are checked before, so neither a wildcard nor a renamed name can
// pick another file.
CommandLine CopyCommand(const Cor7zArchiveEntry& entry, const std::string& source, const std::string& target)
{
    if (entry.GetType() == e7Z_ENTRY_FOLDER)
        return CommandLine::ForProgram(SystemProgramPath("xcopy.exe")).Add("/Q /Y /E /I").AddQuoted(source).AddQuoted(target);
    return std::move(CommandLine("copy /Y").AddQuoted(source).AddQuoted(target));
}

// The folder that a copy writes into: the target itself for a file, the
// folder holding the target for a folder.
std::string FolderOfCopy(const Cor7zArchiveEntry& entry, const std::string& target)
{
    return entry.GetType() == e7Z_ENTRY_FOLDER ? FolderPartOf(target.c_str()) : target;
}

// True when mkdir can make folder: it exists, or no file stands where it or
// a folder leading to it goes.
bool CanBeFolder(const std::string& folder)
{
    for (std::string path = folder; !IsExistingFolder(path);) {
        if (IsExistingPath(path))
            return false;
        std::string parent = FolderPartOf(path.c_str());
        if (parent.empty() || parent.size() >= path.size())
            return false;
        path = std::move(parent);
    }
    return true;
}

// Whether the copy of an extracted file (into the folder target) or folder
// (as target) may run, once the folder it writes into is there. Copy would
// write a file of a missing target folder's name, and Wine's xcopy spins
// forever when it cannot make its target. Below the target, a file where the
// tree has a folder makes xcopy skip that folder and still exit 0, so a
// folder copies only when its whole tree fits.
bool CanCopy(const Cor7zArchiveEntry& entry, const std::string& source, const std::string& target, bool folderThere)
{
    if (!folderThere)
        return false;
    if (entry.GetType() != e7Z_ENTRY_FOLDER)
        return IsExistingFile(source);
    return IsExistingFolder(source) && !IsExistingFile(target) && CanTakeFoldersOf(target, source);
}

// The copy counts only when the item is there with the size of its source.
bool HasArrived(const Cor7zArchiveEntry& entry, const std::string& source, const std::string& target)
{
    return entry.GetType() == e7Z_ENTRY_FOLDER ? HoldsCopyOf(target, source)
                                               : IsSameSizeFile(JoinPath(target.c_str(), entry.GetFileName().c_str()), source);
}

int CopyOut(const Cor7zArchiveEntry& entry, const std::string& source, const std::string& target)
{
    const bool arrived = CanCopy(entry, source, target, IsExistingFolder(FolderOfCopy(entry, target))) &&
                         CopyCommand(entry, source, target).Run(1) == 0 &&
                         HasArrived(entry, source, target);
    return arrived ? e7Z_OK : e7Z_COPY_FAILED;
}

} // namespace

int Cor7zArchive::Execute7ZCommand(const char* arguments, int wait)
{
    if (!arguments)
        return -1;
    return SevenZipLine().Add(arguments).Run(wait);
}

int Cor7zArchive::ExtractAllToFolder(const char* folder)
{
    if (!folder || !mArchivePath)
        return -1;
    SevenZipCommand extract("x");
    extract.AddPassword(mPassword).AddArgument("-y").AddQuoted(folder, "-o").AddQuoted(mArchivePath);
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
    const std::string folder = JoinPath(JoinPath(tempFolder, "dir_").c_str(), ScratchName().c_str());
    if (folder.size() + 1 + mLongestEntryPath > kMaxPathLength || !IsCommandLineSafe(folder))
        return e7Z_REFUSED;
    mExtractFolder = NewStringCopy(folder);
    mExtractResult = ExtractAllToFolder(mExtractFolder) == 0 ? e7Z_OK : e7Z_EXTRACT_FAILED;
    return mExtractResult;
}

int Cor7zArchive::MakeArchive(const char* source, const char* archive)
{
    if (!source || !archive)
        return -1;
    return SevenZipCommand("a").AddQuoted(archive).AddQuoted(source).Run();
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

EntryCopies::EntryCopies(Cor7zArchive& archive) : mArchive(archive) {}

EntryCopies::Copy EntryCopies::Checked(const Cor7zArchiveEntry* entry, const std::string& folder)
{
    if (!entry || !IsSafeEntryPath(entry->GetPath()) || !IsCommandLineSafe(folder))
        return {entry, "", "", e7Z_REFUSED};
    const int extracted = mArchive.ExtractOnce();
    if (extracted != e7Z_OK)
        return {entry, "", "", extracted};
    Copy copy{entry, JoinPath(mArchive.mExtractFolder, entry->GetPath()), folder, e7Z_OK};
    if (entry->GetType() == e7Z_ENTRY_FOLDER)
        copy.target = JoinPath(folder.c_str(), entry->GetFileName().c_str());
    if (!CanCopy(*entry, copy.source, copy.target, IsOrWillBeFolder(FolderOfCopy(*entry, copy.target))))
        copy.result = e7Z_COPY_FAILED;
    return copy;
}

bool EntryCopies::IsOrWillBeFolder(const std::string& folder) const
{
    const bool toMake = std::find(mFoldersToMake.begin(), mFoldersToMake.end(), folder) != mFoldersToMake.end();
    return toMake ? CanBeFolder(folder) : IsExistingFolder(folder);
}

void EntryCopies::MakeFolderFirst(const std::string& folder)
{
    mFoldersToMake.push_back(folder);
}

void EntryCopies::Add(const Cor7zArchiveEntry* entry, const std::string& folder)
{
    mCopies.push_back(Checked(entry, folder));
}

void EntryCopies::Run(const std::function<void(size_t index, int result)>& ended)
{
    CommandBatch batch;
    // For each command, how many copies are known once its start ended.
    std::vector<size_t> copiesDoneAfter;
    for (const std::string& folder : mFoldersToMake) {
        batch.Add(CommandLine("mkdir").AddQuoted(folder));
        copiesDoneAfter.push_back(0);
    }
    for (size_t i = 0; i < mCopies.size(); ++i) {
        Copy& copy = mCopies[i];
        if (copy.result != e7Z_OK)
            continue;
        if (!batch.Add(CopyCommand(*copy.entry, copy.source, copy.target)))
            copy.result = e7Z_REFUSED;
        copiesDoneAfter.push_back(i + 1);
    }
    size_t judged = 0;
    // A start gives no exit code per copy: each is judged by what it left,
    // in order, also those that never joined a start.
    const auto judgeUpTo = [&](size_t end) {
        std::vector<Copy*> missing;
        for (size_t i = judged; i < end; ++i)
            if (mCopies[i].result == e7Z_OK && !HasArrived(*mCopies[i].entry, mCopies[i].source, mCopies[i].target))
                missing.push_back(&mCopies[i]);
        // Another install of the same archive may be writing the same file
        // at this moment (copy /Y empties it first): a moment to finish,
        // once per start.
        for (int look = 0; look < 20 && !missing.empty(); ++look) {
            Sleep(50);
            missing.erase(std::remove_if(missing.begin(), missing.end(),
                                         [](const Copy* copy) { return HasArrived(*copy->entry, copy->source, copy->target); }),
                          missing.end());
        }
        for (Copy* copy : missing)
            copy->result = e7Z_COPY_FAILED;
        for (; judged < end; ++judged)
            ended(judged, mCopies[judged].result);
    };
    batch.Run([&](size_t, size_t end) { judgeUpTo(copiesDoneAfter[end - 1]); });
    judgeUpTo(mCopies.size());
    mCopies.clear();
    mFoldersToMake.clear();
}
