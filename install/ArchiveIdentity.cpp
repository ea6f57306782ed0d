/*
 * Turns an archive's file name and size into one line of text and back, and uses the stored line
 * to tell whether an installed name is already held by a different archive. The identity is taken
 * from the file's attributes, written into the archive folder and read back through a strict
 * parser. The check for a taken name compares it with up to two recorded identities: that of the
 * given archive folder, and that of the folder to which the target's owner id leads. A record that
 * is absent or does not parse counts as no conflict.
 */
#include "ArchiveIdentity.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "AsciiCase.h"
#include "InstallManifest.h"
#include "InstallRecords.h"
#include "OwnedString.h"
#include "PathText.h"
#include "TextFileRewrite.h"
#include "WholeFile.h"

namespace {

const char kKeyword[] = "archive ";

std::string IdentityPathOf(const std::string& archiveFolder)
{
    return JoinPath(archiveFolder.c_str(), "Archive.txt");
}

// The archive folder of the installation whose id the target folder's owner
// file holds; "" without one.
std::string ArchiveFolderOfOwner(const std::string& targetFolder)
{
    const std::string id = OwnerIdOf(targetFolder);
    // The user is what stands before the first '/', so "ann/maps" gives "ann". Without a slash the
    // whole id is taken, which is why the installed name is tested as well.
    const std::string user = id.substr(0, id.find('/'));
    const std::string installedName = InstalledNameOfId(id);
    if (user.empty() || installedName.empty())
        return "";
    return TakeOwnedString(NewArchiveFolderPath(installedName.c_str(), user.c_str()));
}

bool HoldsOtherArchive(const std::string& archiveFolder, const ArchiveIdentity& identity)
{
    ArchiveIdentity recorded;
    // The owner lookup gives "" when there is no owner, so the folder is tested before a path is
    // built from it.
    return !archiveFolder.empty() && ReadArchiveIdentity(archiveFolder, recorded) && !IsSameArchive(recorded, identity);
}

} // namespace

bool IdentityOfArchiveFile(const std::string& archivePath, ArchiveIdentity& out)
{
    out = ArchiveIdentity();
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(archivePath.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    out.fileName = FileNameOf(archivePath.c_str());
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 5
    // give 4294967301.
    out.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return !out.fileName.empty();
}

bool IsSameArchive(const ArchiveIdentity& a, const ArchiveIdentity& b)
{
    return a.size == b.size && EqualsIgnoringCase(a.fileName, b.fileName);
}

std::string ArchiveIdentityText(const ArchiveIdentity& identity)
{
    return kKeyword + std::to_string(identity.size) + " " + identity.fileName + "\n";
}

bool ParseArchiveIdentity(const std::string& text, ArchiveIdentity& out)
{
    out = ArchiveIdentity();
    const size_t keyword = sizeof kKeyword - 1;
    // Only the first space after the keyword separates, so the name may hold spaces: in "archive
    // 1234 my maps.7z" it is at 12, the digits are 8 to 11 and the name starts at 13.
    const size_t space = text.find(' ', keyword);
    const size_t end = text.find('\n');
    if (text.compare(0, keyword, kKeyword) != 0 || space == std::string::npos || end == std::string::npos ||
        space > end || end + 1 != text.size())
        return false;
    const std::string digits = text.substr(keyword, space - keyword);
    // strtoull would accept leading blanks and a sign, and turn "-1" into a huge size.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // refuse a good size.
    errno = 0;
    const unsigned long long size = std::strtoull(digits.c_str(), nullptr, 10);
    const std::string fileName = text.substr(space + 1, end - space - 1);
    if (errno != 0 || fileName.empty())
        return false;
    out.size = size;
    out.fileName = fileName;
    return true;
}

bool ReadArchiveIdentity(const std::string& archiveFolder, ArchiveIdentity& out)
{
    std::string text;
    return ReadWholeFile(IdentityPathOf(archiveFolder).c_str(), true, text) && ParseArchiveIdentity(text, out);
}

bool WriteArchiveIdentity(const std::string& archiveFolder, const ArchiveIdentity& identity)
{
    const std::string text = ArchiveIdentityText(identity);
    return RewriteTextFileOwnBeside(IdentityPathOf(archiveFolder).c_str(), text.c_str(), text.size()) == 0;
}

bool IsNameOfAnotherArchive(const std::string& archiveFolder, const std::string& targetFolder,
                            const ArchiveIdentity& identity)
{
    return HoldsOtherArchive(archiveFolder, identity) || HoldsOtherArchive(ArchiveFolderOfOwner(targetFolder), identity);
}
