// Extraction and creation of archives: the whole archive is extracted once
// into a scratch folder, and single entries are copied out of it.
#include <cstring>
#include <string>

#include "CommandLine.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "EntryPath.h"
#include "OwnedString.h"
#include "PathText.h"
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

int Cor7zArchive::ExtractItemToFolder(const Cor7zArchiveEntry* entry, const char* destination, int keepStructure)
{
    if (!entry || !destination || !entry->GetPath() || !IsSafeEntryPath(entry->GetPath()))
        return -1;
    const char* tempFolder = CorOSServices::GetTempFolder();
    if (!tempFolder)
        return 0;
    if (!mFilePart)
        return -1;

    int result = 0;
    if (!mExtractFolder) {
        mExtractFolder = NewStringCopy(JoinPath(JoinPath(tempFolder, "dir_").c_str(), mFilePart));
        result = ExtractAllToFolder(mExtractFolder);
    }

    const std::string source = JoinPath(mExtractFolder, entry->GetPath());
    const std::string target = CopyTarget(*entry, destination, keepStructure);
    if (result != 0)
        return result;
    // /I: the target is a folder, so xcopy never asks whether it is a file
    // when it does not exist (a prompt nobody could answer).
    if (entry->GetType() == e7Z_ENTRY_FOLDER)
        RunCommandOnPaths("xcopy /Q /Y /E /I", {source, target}, 1);
    else
        RunCommandOnPaths("copy /Y", {source, target}, 1);
    return 0;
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
}
