/*
 * Asks Windows about files and folders through its wide-character calls, converting UTF-8 paths on
 * the way in and back where a path is returned.
 */
#include "Files.h"

#include <windows.h>

#include <vector>

#include "TextCodes.h"

namespace {

DWORD AttributesOf(const std::string& path)
{
    return GetFileAttributesW(WideFromUtf8(path).c_str());
}

} // namespace

std::string FullPath(const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    // With no buffer the call returns the length needed, terminating null included.
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::vector<wchar_t> full(length);
    const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    // On success the count leaves out the null and so is below length; a larger one means the path
    // grew between the two calls.
    return written > 0 && written < length ? Utf8FromWide(std::wstring(full.data(), written)) : path;
}

bool IsExistingFile(const std::string& path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFolder(const std::string& path)
{
    const DWORD attributes = AttributesOf(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

long long FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    // The high half is widened before the shift: high 1 and low 5 give 4294967301.
    return static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

void RemoveFile(const std::string& path)
{
    DeleteFileW(WideFromUtf8(path).c_str());
}

bool MakeFolders(const std::string& folder)
{
    if (folder.empty() || IsExistingFolder(folder))
        return !folder.empty();
    const size_t slash = folder.find_last_of("\\/");
    if (slash != std::string::npos && slash > 0)
        MakeFolders(folder.substr(0, slash));
    // The result is ignored because this also fails when the folder already exists; the check
    // below decides.
    CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr);
    return IsExistingFolder(folder);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + "\\" + name;
}

std::string ProgramFolder()
{
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length;
    // A return equal to the buffer size means the path was cut off, so the buffer doubles: 260,
    // 520, 1040.
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    const std::string program = Utf8FromWide(std::wstring(path.data(), length));
    return program.substr(0, program.find_last_of('\\'));
}
