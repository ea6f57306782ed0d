#pragma once

#include <string>

// What tells two archives installed under one name apart: the archive's own
// file name (an archive named after a game's prefix by the caller keeps its
// own) and its size. Kept beside an installation's records as "Archive.txt",
// one line "archive <size> <file name>", so that an install of another
// archive under a name already taken is refused instead of mixing the two.
struct ArchiveIdentity {
    std::string fileName;
    unsigned long long size = 0;
};

// Of the archive file at archivePath; false when it cannot be read.
bool IdentityOfArchiveFile(const std::string& archivePath, ArchiveIdentity& out);
// File names compared without letter case, as Windows names files.
bool IsSameArchive(const ArchiveIdentity& a, const ArchiveIdentity& b);

std::string ArchiveIdentityText(const ArchiveIdentity& identity);
// False, with out cleared, for text of another shape.
bool ParseArchiveIdentity(const std::string& text, ArchiveIdentity& out);

// False when the installation has none (installed by an older version).
bool ReadArchiveIdentity(const std::string& archiveFolder, ArchiveIdentity& out);
// Replaces it in one step; false when it could not be written.
bool WriteArchiveIdentity(const std::string& archiveFolder, const ArchiveIdentity& identity);

// True when the installed name of archiveFolder and targetFolder belongs to
// an installation of another archive than identity: the user's own
// installation of that name, or the one whose owner file the target folder
// holds (a folder that users share). An installation that does not say which
// archive it holds takes any.
bool IsNameOfAnotherArchive(const std::string& archiveFolder, const std::string& targetFolder,
                            const ArchiveIdentity& identity);
