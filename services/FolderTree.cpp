/*
 * Answers questions about paths through Win32 attribute queries and directory searches, and makes
 * and removes folders in-process. ListFolder reads one level into FolderItem values, and the
 * recursive walks for comparing, listing and deleting are built on it. Nothing is cached, so an
 * answer holds only for the moment of the call. Making and removing folders is judged by looking
 * at the disk afterwards.
 */
#include "FolderTree.h"

#include <windows.h>

#include "Crc32.h"

namespace {

// INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test a
// missing path would pass for a folder.
bool IsFolderAttributes(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsSelfOrParent(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

unsigned long long Joined(DWORD high, DWORD low)
{
    // The cast must come before the shift, as a 32-bit value cannot be shifted by 32. High 1 and
    // low 5 give 4294967301.
    return (static_cast<unsigned long long>(high) << 32) | low;
}

FolderItem ItemOf(const WIN32_FIND_DATAA& found)
{
    FolderItem item;
    item.name = found.cFileName;
    item.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    item.isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    item.isHidden = (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    item.size = Joined(found.nFileSizeHigh, found.nFileSizeLow);
    item.writeTime = Joined(found.ftLastWriteTime.dwHighDateTime, found.ftLastWriteTime.dwLowDateTime);
    return item;
}

} // namespace

bool IsExistingFolder(const std::string& path)
{
    return IsFolderAttributes(GetFileAttributesA(path.c_str()));
}

bool IsExistingFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingPath(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CanBeFolder(const std::string& folder)
{
    // Climbs to the nearest path that exists. With only C:\a present, C:\a\b\c is cut to C:\a\b,
    // then to C:\a, which is a folder, so the answer is true. Were C:\a\b a file, the climb would
    // stop there with false.
    for (std::string path = folder; !IsExistingFolder(path);) {
        if (IsExistingPath(path))
            return false;
        const size_t separator = path.find_last_of('\\');
        // No parent is left to test, so the climb ends here instead of looping on the same path.
        if (separator == std::string::npos || separator == 0)
            return false;
        path.resize(separator);
    }
    return true;
}

bool MakeOwnFolders(const std::string& folder)
{
    if (IsExistingFolder(folder))
        return true;
    // CreateDirectoryA makes only the last folder of a path, so the parents come first. Their
    // result is not needed: if one fails, the check at the end fails too.
    const size_t separator = folder.find_last_of('\\');
    if (separator != std::string::npos && separator > 0)
        MakeOwnFolders(folder.substr(0, separator));
    CreateDirectoryA(folder.c_str(), nullptr);
    // Asks the disk, because CreateDirectoryA also reports failure when the folder has come into
    // being since the first check.
    return IsExistingFolder(folder);
}

std::vector<FolderItem> ListFolder(const std::string& folder)
{
    std::vector<FolderItem> items;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return items;
    // FindFirstFileA has already filled in the first entry, so it is handled before FindNextFileA
    // overwrites it.
    do {
        if (!IsSelfOrParent(found.cFileName))
            items.push_back(ItemOf(found));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return items;
}

namespace {

// The size of a file; false for a folder or nothing.
bool FileSizeOf(const std::string& path, unsigned long long& size)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    size = Joined(data.nFileSizeHigh, data.nFileSizeLow);
    return true;
}

// The attributes of a plain file at path (no folder, no link); false for anything else.
bool ReadPlainFileData(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data)
{
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

} // namespace

bool IsFileAsListed(const std::string& path, unsigned long long size, unsigned long long writeTime)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return ReadPlainFileData(path, data) && Joined(data.nFileSizeHigh, data.nFileSizeLow) == size &&
           Joined(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime) == writeTime;
}

bool IsFileWithContent(const std::string& path, unsigned long long size, uint32_t crc)
{
    // A file of another size is changed without reading a byte of it.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!ReadPlainFileData(path, data) || Joined(data.nFileSizeHigh, data.nFileSizeLow) != size)
        return false;
    uint32_t found = 0;
    unsigned long long bytes = 0;
    // The size is compared again with the bytes read, since the file may have changed after its
    // attributes were queried.
    return FileCrc32(path, found, bytes) && bytes == size && found == crc;
}

bool IsFileOfSize(const std::string& path, unsigned long long size)
{
    unsigned long long found = 0;
    return FileSizeOf(path, found) && found == size;
}

bool IsSameSizeFile(const std::string& copy, const std::string& original)
{
    unsigned long long copySize = 0;
    unsigned long long originalSize = 0;
    return FileSizeOf(copy, copySize) && FileSizeOf(original, originalSize) && copySize == originalSize;
}

bool HoldsCopyOf(const std::string& target, const std::string& source)
{
    if (!IsExistingFolder(target))
        return false;
    for (const FolderItem& item : ListFolder(source)) {
        const std::string place = target + "\\" + item.name;
        unsigned long long size = 0;
        // FileSizeOf fails for a folder, so a folder standing in a file's place counts as not
        // arrived, even when the listed size is 0.
        const bool arrived = item.isFolder ? HoldsCopyOf(place, source + "\\" + item.name)
                                           : FileSizeOf(place, size) && size == item.size;
        if (!arrived)
            return false;
    }
    return true;
}

namespace {

// below is the path walked so far, relative to folder and empty at the top. With below "maps", an
// entry "a.bsp" is appended as "maps\a.bsp".
void AppendTree(const std::string& folder, const std::string& below, std::vector<FolderItem>& items)
{
    for (FolderItem& item : ListFolder(below.empty() ? folder : folder + "\\" + below)) {
        item.name = below.empty() ? item.name : below + "\\" + item.name;
        const bool descends = item.isFolder && !item.isLink;
        items.push_back(item);
        // item belongs to this level's own list, not to items, so its name stays valid while the
        // recursion grows items. Pushing it first puts a folder ahead of its contents.
        if (descends)
            AppendTree(folder, item.name, items);
    }
}

} // namespace

std::vector<FolderItem> ListTree(const std::string& folder)
{
    std::vector<FolderItem> items;
    AppendTree(folder, "", items);
    return items;
}

bool HoldsLink(const std::string& folder)
{
    // The link test comes before the descent, so a link that leads back up the tree cannot cause
    // endless recursion.
    for (const FolderItem& item : ListFolder(folder))
        if (item.isLink || (item.isFolder && HoldsLink(folder + "\\" + item.name)))
            return true;
    return false;
}

bool CanTakeFoldersOf(const std::string& target, const std::string& source)
{
    for (const FolderItem& item : ListFolder(source)) {
        if (!item.isFolder)
            continue;
        const std::string place = target + "\\" + item.name;
        const DWORD standing = GetFileAttributesA(place.c_str());
        if (standing == INVALID_FILE_ATTRIBUTES)
            continue; // made by the copy, and so is everything below it
        if (!IsFolderAttributes(standing) || !CanTakeFoldersOf(place, source + "\\" + item.name))
            return false;
    }
    return true;
}

bool RemoveEmptyFolder(const std::string& folder)
{
    // RemoveDirectoryA refuses a folder that still holds something, so no content is lost. A
    // folder that was never there counts as gone.
    RemoveDirectoryA(folder.c_str());
    return !IsExistingPath(folder);
}

bool RemoveLeaf(const std::string& path, const FolderItem& item)
{
    // A link to a folder carries the folder flag as well and goes through RemoveDirectoryA, which
    // removes the link alone.
    const auto remove = [&] {
        return item.isFolder ? RemoveDirectoryA(path.c_str()) != 0 : DeleteFileA(path.c_str()) != 0;
    };
    if (remove())
        return true;
    // A link's attributes are those of what it leads to.
    if (item.isLink)
        return false;
    // Reached only after a first attempt failed: the read-only attribute blocks removal, so it is
    // cleared before the one retry.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return remove();
}

bool RemoveOwnTree(const std::string& folder, const std::function<void()>& fileRemoved)
{
    for (const FolderItem& item : ListFolder(folder)) {
        const std::string path = folder + "\\" + item.name;
        // The result of the inner call is ignored, so the walk still removes what it can
        // elsewhere. Anything left behind keeps its parent folders from being removed, and the
        // final check then returns false.
        if (item.isFolder && !item.isLink)
            RemoveOwnTree(path, fileRemoved);
        else if (RemoveLeaf(path, item) && fileRemoved)
            fileRemoved();
    }
    // Stands in for a listed item, as the root has none. isLink stays false, so RemoveLeaf may
    // clear the folder's read-only attribute.
    FolderItem self;
    self.isFolder = true;
    RemoveLeaf(folder, self);
    return !IsExistingPath(folder);
}
