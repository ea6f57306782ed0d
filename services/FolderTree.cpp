#include "FolderTree.h"

#include <windows.h>

namespace {

bool IsFolderAttributes(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsSelfOrParent(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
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

bool CanTakeFoldersOf(const std::string& target, const std::string& source)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((source + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return true;
    bool fits = true;
    do {
        if (!IsFolderAttributes(found.dwFileAttributes) || IsSelfOrParent(found.cFileName))
            continue;
        const std::string place = target + "\\" + found.cFileName;
        const DWORD standing = GetFileAttributesA(place.c_str());
        if (standing == INVALID_FILE_ATTRIBUTES)
            continue; // made by the copy, and so is everything below it
        fits = IsFolderAttributes(standing) && CanTakeFoldersOf(place, source + "\\" + found.cFileName);
    } while (fits && FindNextFileA(search, &found));
    FindClose(search);
    return fits;
}
