// Extraction and creation of archives: the whole archive is extracted once
// into a scratch folder, and single entries are copied out of it.
#include <cstring>
#include <string>

#include "CommandLine.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "EntryPath.h"
#include "FolderTree.h"
#include "OwnedString.h"
#include "PathText.h"
#include "SevenZipCommand.h"

namespace {

std::string ExistingFolderOrEmpty(const std::string& folder)
{
    return IsExistingFolder(folder) ? folder : std::string();
}

// The folder an entry is copied into, made here unless it is the destination
// of a flattened file. Empty when no folder stands there: copy would turn a
// missing folder into a file, and Wine's xcopy would never end.
std::string CopyTarget(const Cor7zArchiveEntry& entry, const std::string& destination, int keepStructure)
{
    const bool isFolder = entry.GetType() == e7Z_ENTRY_FOLDER;
    if (!keepStructure && !isFolder)
        return ExistingFolderOrEmpty(destination);
    std::string target;
    if (isFolder) {
        target = JoinPath(destination.c_str(), keepStructure ? entry.GetPath() : entry.GetFileName().c_str());
    } else {
        const std::string folder = FolderPartOf(entry.GetPath());
        target = folder.empty() ? destination : JoinPath(destination.c_str(), folder.c_str());
    }
    CorOSServices::Mkdir(target.c_str());
    return ExistingFolderOrEmpty(target);
}

} // namespace

int Cor7zArchive::Execute7ZCommand(const char* arguments, int wait)
{
    if (!arguments)
        return -1;
    return CommandLine("7zr.exe").Add(arguments).Run(wait);
}

int Cor7zArchive::ExtractAllToFolder(const char* folder)
{
    if (!folder || !mArchivePath)
        return -1;
    SevenZipCommand extract("x");
    extract.AddPassword(mPassword).AddArgument("-y").AddQuoted(folder, "-o").AddQuoted(mArchivePath);
    return extract.Run();
}

int Cor7zArchive::ExtractOnce()
{
    if (mExtractFolder)
        return mExtractResult;
    const char* tempFolder = CorOSServices::GetTempFolder();
    if (!tempFolder || !mFilePart)
        return e7Z_EXTRACT_REFUSED;
    mExtractFolder = NewStringCopy(JoinPath(JoinPath(tempFolder, "dir_").c_str(), mFilePart));
    mExtractResult = ExtractAllToFolder(mExtractFolder);
    return mExtractResult;
}

int Cor7zArchive::ExtractItemToFolder(const Cor7zArchiveEntry* entry, const char* destination, int keepStructure)
{
    if (!entry || !destination || !entry->GetPath() || !IsSafeEntryPath(entry->GetPath()))
        return e7Z_EXTRACT_REFUSED;
    if (!CorOSServices::GetTempFolder())
        return 0;
    const int extracted = ExtractOnce();
    if (extracted != 0)
        return extracted;

    const std::string source = JoinPath(mExtractFolder, entry->GetPath());
    const std::string target = CopyTarget(*entry, destination, keepStructure);
    if (target.empty())
        return e7Z_EXTRACT_COPY_FAILED;
    int copied = 0;
    // /I: the target is a folder, so xcopy never asks whether it is a file.
    if (entry->GetType() == e7Z_ENTRY_FOLDER)
        copied = CanTakeFoldersOf(target, source) ? RunCommandOnPaths("xcopy /Q /Y /E /I", {source, target}, 1) : -1;
    else
        copied = RunCommandOnPaths("copy /Y", {source, target}, 1);
    return copied == 0 ? 0 : e7Z_EXTRACT_COPY_FAILED;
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
    RunCommandOnPaths("rmdir /Q /S", {mExtractFolder}, 1);
    delete[] mExtractFolder;
    mExtractFolder = nullptr;
    mExtractResult = 0;
}
