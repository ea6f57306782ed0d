#pragma once

// C++ for MinGW only: corworks.dll exports these members with mingw-w64's
// C++ names, which no other compiler or language can call; they use the C
// interface of corworks.h.

#include <functional>
#include <string>
#include <vector>

#include "Cor7zArchiveEntry.h"
#include "CorArchiveProperties.h"
#include "CorExport.h"

// Entry lists: the entries belong to their archive and stay valid until it is
// destroyed. Lists returned by GetEntriesUnderPath and GetTopLevelEntries are
// new objects that the caller deletes.
typedef std::vector<const Cor7zArchiveEntry*> Cor7zEntryList;

// Results of the archive operations besides 7zr's own exit codes.
enum e7Z_ARCHIVE_RESULT {
    e7Z_OK = 0,
    e7Z_REFUSED = -1,        // an argument, entry name or path was refused; nothing was run
    e7Z_NO_TEMP_FOLDER = -2, // no temporary folder to list or extract into
    e7Z_EXTRACT_FAILED = -3, // 7zr could not extract the whole archive
    e7Z_COPY_FAILED = -4     // the entry did not arrive in its destination
};

// One archive file (7z, zip, rar or cor) as the list of its entries. Every
// operation runs 7zr.exe through the command interpreter and reads back its
// text listing; the archive's properties are worked out once, at construction.
class Cor7zArchive {
public:
    // Lists the archive (when its extension names an archive kind) and works
    // out its properties. The password may be null.
    COR_API Cor7zArchive(const char* archivePath, const char* password = nullptr);
    // The same for an archive installed under another file name than its
    // own: installedName (a plain file name) stands for the file name
    // wherever the archive's name counts (its game from the prefix, the
    // installed name, the scratch names) while 7zr still reads archivePath.
    // Null: the file name of archivePath.
    COR_API Cor7zArchive(const char* archivePath, const char* password, const char* installedName);
    // Removes the extract folder when one was made.
    COR_API ~Cor7zArchive();

    Cor7zArchive(const Cor7zArchive&) = delete;
    Cor7zArchive& operator=(const Cor7zArchive&) = delete;

    // Stores the path and lists the archive; nothing happens for the path
    // already stored. Another path replaces entries, extract folder and
    // properties of the previous one, and goes by its own file name.
    COR_API void InitFromFile(const char* archivePath);
    // Lists the archive through 7zr's technical listing into the entries,
    // with the size and CRC-32 of each file. Failures keep their
    // cause apart: -2 without TEMP, -1 when the listing could not be read or
    // the password could not be quoted, else whatever 7zr exited with.
    COR_API int FillListOfEntries();
    // Appends the entries of a 7zr listing; 0, or -1 when it cannot be opened.
    COR_API int ParseListFile(const char* listFilePath);

    // Runs "cmd /c "<folder>\7zr.exe" " + arguments, so that a caller's
    // redirections work; the exit code, -1 for null arguments.
    COR_API static int Execute7ZCommand(const char* arguments, int wait);
    COR_API int ExtractAllToFolder(const char* folder);
    // Extracts the whole archive into the extract folder on the first call;
    // its outcome holds for the life of the object.
    // @return e7Z_OK; e7Z_REFUSED when the archive's name or extracted tree
    // cannot be used (nothing is run); e7Z_NO_TEMP_FOLDER; e7Z_EXTRACT_FAILED
    // when 7zr's extraction failed, on this and every later call.
    COR_API int ExtractOnce();
    // Extracts only these entries, each with its path, into a scratch folder
    // of their own with one 7zr start, hands that folder to read, and removes
    // it again. Entries no command line may name are left out.
    // @return e7Z_OK; e7Z_REFUSED when no entry can be named or the scratch
    // path would be too long (nothing is run); e7Z_NO_TEMP_FOLDER; else
    // 7zr's exit code (read still runs on what arrived).
    int ExtractEntriesForReading(const Cor7zEntryList& entries,
                                 const std::function<void(const std::string& folder)>& read) const;
    // Extracts the whole archive once into the extract folder, then copies the
    // entry out of it into the destination folder.
    // @return e7Z_OK when the entry arrived; e7Z_REFUSED for a null argument,
    // an entry name that Windows cannot hold as written, or an archive whose
    // extracted tree would have paths longer than 259 characters (nothing is
    // run); e7Z_NO_TEMP_FOLDER; e7Z_EXTRACT_FAILED when 7zr's extraction
    // failed, on this and every later call; e7Z_COPY_FAILED when the entry
    // did not arrive (also when the target folder does not exist).
    COR_API int ExtractItemToFolder(const Cor7zArchiveEntry* entry, const char* destination, int keepStructure);
    // Creates the archive or adds the source (a folder or a file) to it.
    COR_API static int MakeArchive(const char* source, const char* archive);

    const Cor7zEntryList& GetAllEntries() const { return mEntries; }
    const Cor7zEntryList& GetBSPEntries() const { return mBspEntries; }
    // Entries the listing names, hidden and system ones too: what 7zr writes.
    size_t GetListedEntryCount() const { return mListedEntryCount; }
    // True when the technical listing marked an entry as encrypted.
    bool HasEncryptedEntry() const { return mHasEncryptedEntry; }
    // Direct children of a folder inside the archive (the folder itself only
    // with includeSelf); null for a null path. Many zip writers store files
    // only: here every folder that an entry path implies is a folder entry,
    // listed or not.
    COR_API Cor7zEntryList* GetEntriesUnderPath(const char* folderPath, int includeSelf) const;
    COR_API Cor7zEntryList* GetTopLevelEntries() const;
    // First entry whose lower-cased path contains text, or null.
    COR_API const Cor7zArchiveEntry* GetFirstEntryWithString(const char* text) const;

    COR_API std::string GetArchivePath() const;
    // The archive's file name, or the name it is installed as (owned by the
    // archive); null when unlisted.
    const char* GetFilePart() const { return mFilePart; }
    const char* GetPassword() const { return mPassword; }
    // Where ExtractOnce extracted the archive; null before.
    const char* GetExtractFolder() const { return mExtractFolder; }

    const CorArchiveProperties* GetArchiveProperties() const { return &mProperties; }
    COR_API bool IsProperBundle() const;
    COR_API std::string GetGameName() const;
    // As the names tell it; where they leave a choice
    // (LocalizationCandidates, archive/ArchiveAnalysis.h), the install takes
    // the candidate that holds chapter titles, and this names the one it
    // takes when none does.
    COR_API std::string GetLocalizationFileName() const;
    COR_API int GetModType() const;
    COR_API int GetInstallAsType() const;
    // The game its content tells, for an archive whose name tells none.
    void SetGameFromContent(const std::string& game) { mProperties.gameName = game; }

private:
    void LoadFile(const char* path, const char* installedName);
    void ClearEntries();
    Cor7zArchiveEntry* AppendEntry(const char* path, e7Z_ARCHIVE_ENTRY_TYPE type);
    // Appends the entries of 7zr's technical listing; 0, or -1 when it
    // cannot be read.
    int ParseTechnicalListFile(const char* listFilePath);
    void AddImpliedFolders();
    void RemoveExtractFolder();
    // The scratch name of this object in the temporary folder: the file name
    // with the process id and a per-process counter, so that two archive
    // objects never share a list file or an extract folder.
    std::string ScratchName() const;

    Cor7zEntryList mEntries;
    // The listed entries with the implied folders, each before the first
    // entry inside it; the implied folders themselves are owned here.
    Cor7zEntryList mEntriesWithFolders;
    Cor7zEntryList mImpliedFolders;
    unsigned mScratchNumber = 0;
    char* mArchivePath = nullptr;
    char* mExtractFolder = nullptr;
    int mExtractResult = e7Z_OK;
    size_t mLongestEntryPath = 0;
    const char* mFilePart = nullptr; // in mArchivePath, or mInstalledName
    char* mInstalledName = nullptr;
    char* mPassword = nullptr;
    CorArchiveProperties mProperties;
    Cor7zEntryList mBspEntries;
    size_t mListedEntryCount = 0;
    bool mHasEncryptedEntry = false;
};
