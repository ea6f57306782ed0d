// Construction, listing and entry queries of Cor7zArchive; extraction is in
// Cor7zArchiveExtract.cpp.
#include "Cor7zArchive.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ArchiveAnalysis.h"
#include "ConsoleText.h"
#include "CorOSServices.h"
#include "EntryList.h"
#include "EntryPath.h"
#include "OwnedString.h"
#include "CommandLine.h"
#include "SevenZipCommand.h"
#include "SevenZipListing.h"
#include "SevenZipTechnicalListing.h"
#include "WholeFile.h"

namespace {

const char* const kArchiveExtensions[] = {"zip", "ZIP", "7z", "7Z", "rar", "RAR", "cor", "COR"};

// A name without a dot is tested on its whole text.
bool HasArchiveExtension(const char* path)
{
    char* stem = nullptr;
    char* extension = nullptr;
    CorOSServices::SplitFileFromExtension(path, &stem, &extension);
    delete[] stem;
    // The kinds are searched for within the extension, not compared with it, so a leading dot does
    // no harm.
    const std::string text = TakeOwnedString(extension);
    for (const char* kind : kArchiveExtensions)
        if (text.find(kind) != std::string::npos)
            return true;
    return false;
}

// Numbers the archive objects of this process, so that two objects on the same file never share a
// list file or an extract folder. Atomic because objects may be made on several threads.
std::atomic<unsigned> szScratchCounter{0};

} // namespace

Cor7zArchive::Cor7zArchive(const char* path, const char* archivePassword)
    : Cor7zArchive(path, archivePassword, nullptr)
{
}

// When installedName is given, its extension decides whether the file is listed, and path may then
// end in anything.
Cor7zArchive::Cor7zArchive(const char* path, const char* archivePassword, const char* installedName)
    : mScratchNumber(szScratchCounter++)
{
    // The password must be set before LoadFile, whose listing command already passes it to 7zr.
    if (archivePassword)
        mPassword = NewStringCopy(archivePassword);
    // An unlisted archive keeps the empty properties, which are exactly those
    // of an archive without entries or name.
    if (path && HasArchiveExtension(installedName ? installedName : path))
        LoadFile(path, installedName);
}

Cor7zArchive::~Cor7zArchive()
{
    RemoveExtractFolder();
    ClearEntries();
    // mFilePart is not freed: it points into one of the next two strings.
    delete[] mArchivePath;
    delete[] mInstalledName;
    delete[] mPassword;
}

void Cor7zArchive::InitFromFile(const char* path)
{
    // The same path keeps the entries and any extracted folder. The comparison also keeps LoadFile
    // from freeing mArchivePath and then copying from it, should path be that very pointer.
    if (!path || (mArchivePath && std::strcmp(path, mArchivePath) == 0))
        return;
    // Unlike the constructors, this does not test the extension; the password and the scratch
    // number carry over to the new file.
    LoadFile(path, nullptr);
}

void Cor7zArchive::LoadFile(const char* path, const char* installedName)
{
    // Another file replaces everything known about the previous one.
    RemoveExtractFolder();
    ClearEntries();
    delete[] mArchivePath;
    delete[] mInstalledName;
    mInstalledName = nullptr;
    mArchivePath = NewStringCopy(path);
    // Windows takes both separators; the file part must never hold one, or
    // the list file and the extract folder would leave the temporary folder.
    const char* lastSeparator = std::strrchr(mArchivePath, '\\');
    const char* lastSlash = std::strrchr(mArchivePath, '/');
    if (!lastSeparator || (lastSlash && lastSlash > lastSeparator))
        lastSeparator = lastSlash;
    // The later of the two separators counts: "C:\mods/pack.7z" gives "pack.7z". The pointer goes
    // into mArchivePath and lives only as long as that string.
    mFilePart = lastSeparator ? lastSeparator + 1 : mArchivePath;
    if (installedName) {
        mInstalledName = NewStringCopy(installedName);
        mFilePart = mInstalledName;
    }
    FillListOfEntries();
    // Must follow the listing, since the properties are worked out from the entries.
    mProperties = CorArchiveProperties(this);
}

int Cor7zArchive::FillListOfEntries()
{
    // Gives -2 without a temporary folder, -1 without a path or a readable list, otherwise what
    // 7zr returned. LoadFile ignores the result, so a failed listing looks like an archive without
    // entries.
    const char* tempFolder = CorOSServices::GetTempFolder();
    if (!tempFolder)
        return -2;
    if (!mArchivePath)
        return -1;
    const std::string listFile = std::string(tempFolder) + "\\" + ScratchName() + ".txt";

    SevenZipCommand list("l");
    list.Add("-slt").AddPassword(mPassword).Add("-y").Add(mArchivePath).WriteOutputTo(listFile);
    // A refused line is not run and gives -1.
    int result = list.Run();
    if (result == 0)
        result = ParseTechnicalListFile(listFile.c_str());

    // The list file is the library's own and goes at once, in-process.
    std::remove(listFile.c_str());
    return result;
}

int Cor7zArchive::ParseListFile(const char* listFilePath)
{
    std::string listing;
    if (!ReadWholeFile(listFilePath, false, listing))
        return -1;
    // The conversion comes before the parsing, because the offsets found below must refer to the
    // converted text.
    ConsoleTextToAnsi(listing);
    const std::vector<ListingEntry> found = ReadSevenZipListing(listing.data(), listing.size());
    mListedEntryCount += found.size();
    mEntries.reserve(mEntries.size() + found.size());
    for (const ListingEntry& entry : found) {
        // Ends the name in place, so no copy is needed. All offsets were found before the loop, so
        // overwriting the character after a name cannot disturb a later entry.
        listing[entry.nameStart + entry.nameLength] = '\0';
        AppendEntry(&listing[entry.nameStart], entry.type);
    }
    AddImpliedFolders();
    return 0;
}

int Cor7zArchive::ParseTechnicalListFile(const char* listFilePath)
{
    std::string listing;
    if (!ReadWholeFile(listFilePath, false, listing))
        return -1;
    ConsoleTextToAnsi(listing);
    const std::vector<TechnicalListingEntry> found = ReadSevenZipTechnicalListing(listing.data(), listing.size());
    mEntries.reserve(mEntries.size() + found.size());
    for (const TechnicalListingEntry& entry : found) {
        // Counted before the skip below: ten listed entries with two hidden ones give a count of
        // 10 but only 8 in mEntries. An encrypted entry is noted even when it is hidden.
        ++mListedEntryCount;
        mHasEncryptedEntry = mHasEncryptedEntry || entry.encrypted;
        if (entry.hiddenOrSystem)
            continue;
        listing[entry.nameStart + entry.nameLength] = '\0';
        Cor7zArchiveEntry* appended = AppendEntry(&listing[entry.nameStart], entry.type);
        if (entry.type == e7Z_ENTRY_FILE && entry.hasCrc && entry.hasSize)
            appended->SetListedCrc(entry.crc, entry.size);
    }
    AddImpliedFolders();
    return 0;
}

void Cor7zArchive::AddImpliedFolders()
{
    // Rebuilt from nothing each time, because another parsed list may have added entries that
    // change which folders are implied.
    for (const Cor7zArchiveEntry* folder : mImpliedFolders)
        delete folder;
    mImpliedFolders.clear();
    mEntriesWithFolders.clear();
    const auto implied = ImpliedFolders(mEntries);
    mEntriesWithFolders.reserve(mEntries.size() + implied.size());
    size_t next = 0;
    for (size_t index = 0; index < mEntries.size(); ++index) {
        // Each implied folder goes in just before the entry at its index. With three entries and
        // folders at 0, 0 and 2, the order is folder, folder, entry 0, entry 1, folder, entry 2.
        for (; next < implied.size() && implied[next].first == index; ++next) {
            mImpliedFolders.push_back(new Cor7zArchiveEntry(implied[next].second.c_str(), e7Z_ENTRY_FOLDER));
            mEntriesWithFolders.push_back(mImpliedFolders.back());
        }
        mEntriesWithFolders.push_back(mEntries[index]);
    }
}

std::string Cor7zArchive::ScratchName() const
{
    // Gives for example "pack.7z.4321.0". The clean-up in ProcessOfScratchName reads the process
    // id from between the last two dots, so both places must change together.
    return std::string(mFilePart ? mFilePart : "") + "." + std::to_string(GetCurrentProcessId()) + "." +
           std::to_string(mScratchNumber);
}

Cor7zArchiveEntry* Cor7zArchive::AppendEntry(const char* path, e7Z_ARCHIVE_ENTRY_TYPE type)
{
    Cor7zArchiveEntry* entry = new Cor7zArchiveEntry(path, type);
    mEntries.push_back(entry);
    // ExtractOnce adds this length to its folder's and refuses the archive when the sum would
    // exceed the path limit.
    mLongestEntryPath = std::max(mLongestEntryPath, std::strlen(entry->GetPath()));
    if (EndsWithIgnoringCase(entry->GetPath(), ".bsp"))
        mBspEntries.push_back(entry);
    return entry;
}

void Cor7zArchive::ClearEntries()
{
    // mEntries and mImpliedFolders own their objects, while the other two lists only borrow them.
    // Entry pointers handed out earlier are invalid after this.
    for (const Cor7zArchiveEntry* entry : mEntries)
        delete entry;
    for (const Cor7zArchiveEntry* folder : mImpliedFolders)
        delete folder;
    mEntries.clear();
    mImpliedFolders.clear();
    mEntriesWithFolders.clear();
    mBspEntries.clear();
    mLongestEntryPath = 0;
    mListedEntryCount = 0;
    mHasEncryptedEntry = false;
    mProperties = CorArchiveProperties();
}

Cor7zEntryList* Cor7zArchive::GetEntriesUnderPath(const char* folderPath, int includeSelf) const
{
    if (!folderPath)
        return nullptr;
    // The caller owns the list but not the entries in it, which go with the archive or its next
    // load.
    return new Cor7zEntryList(EntriesUnderPath(mEntriesWithFolders, folderPath, includeSelf != 0));
}

Cor7zEntryList* Cor7zArchive::GetTopLevelEntries() const
{
    Cor7zEntryList* topLevel = new Cor7zEntryList;
    // Includes implied folders: an archive that lists only "maps\a.bsp" still has "maps" at its
    // top level.
    for (const Cor7zArchiveEntry* entry : mEntriesWithFolders)
        if (!std::strpbrk(entry->GetPath(), "\\/"))
            topLevel->push_back(entry);
    return topLevel;
}

const Cor7zArchiveEntry* Cor7zArchive::GetFirstEntryWithString(const char* text) const
{
    if (!text)
        return nullptr;
    // Case-sensitive and in listing order; implied folders are not searched.
    for (const Cor7zArchiveEntry* entry : mEntries)
        if (std::strstr(entry->GetPath(), text))
            return entry;
    return nullptr;
}

std::string Cor7zArchive::GetArchivePath() const
{
    return mArchivePath ? std::string(mArchivePath) : std::string();
}

bool Cor7zArchive::IsProperBundle() const
{
    return mProperties.isProperBundle;
}

std::string Cor7zArchive::GetGameName() const
{
    return mProperties.gameName;
}

std::string Cor7zArchive::GetLocalizationFileName() const
{
    return mProperties.localizationFileName;
}

int Cor7zArchive::GetModType() const
{
    return ModTypeOf(mProperties);
}

int Cor7zArchive::GetInstallAsType() const
{
    // Starts from the adjusted type, so a GoldSrc mod that counts as a bundle can still become a
    // mod here.
    return InstallAsTypeOf(mProperties);
}
