/*
 * Prepares, reads and clears the file trees that tests work on. The narrow overloads convert their
 * path and pass it to the wide ones, which make missing parents first. Creating and writing report
 * no failure; a test notices it when the file is absent. The run folder is one string for the
 * whole process and must be set before a ScratchFolder is built, since the scratch path starts
 * with it.
 */
#include "TestFiles.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "TestText.h"

namespace {
std::string runFolder;
}

const std::string& TestRunFolder()
{
    return runFolder;
}

void SetTestRunFolder(const std::string& folder)
{
    runFolder = folder;
}

std::string UseFreshBenchFolder(const std::string& name)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its result with a backslash, so the name follows directly.
    const std::string base = std::string(temp) + name;
    RemoveTree(base);
    CreateFolder(base + "\\temp");
    CreateFolder(base + "\\appdata");
    SetEnvironmentVariableA("TEMP", (base + "\\temp").c_str());
    SetEnvironmentVariableA("appdata", (base + "\\appdata").c_str());
    return base;
}

void CreateFolder(const std::string& folder)
{
    CreateFolder(AnsiToWide(folder));
}

void CreateFolder(const std::wstring& folder)
{
    if (folder.empty())
        return;
    // An existing folder ends the recursion.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    const size_t slash = folder.find_last_of(L'\\');
    // Stops at the drive: in "C:\a\b" the last backslash is at 4, so "C:\a" is made first; there
    // it is at 2, and "C:" is not tried.
    if (slash != std::wstring::npos && slash > 2)
        CreateFolder(folder.substr(0, slash));
    CreateDirectoryW(folder.c_str(), nullptr);
}

void WriteTextFile(const std::string& path, const std::string& bytes)
{
    WriteTextFile(AnsiToWide(path), bytes);
}

void WriteTextFile(const std::wstring& path, const std::string& bytes)
{
    const size_t slash = path.find_last_of(L'\\');
    if (slash != std::wstring::npos)
        CreateFolder(path.substr(0, slash));
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that did not open adds nothing, which leaves the empty string.
    bytes << file.rdbuf();
    return bytes.str();
}

bool PathExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// Wide calls, so that names outside the ANSI code page go too.
void RemoveWideTree(const std::wstring& path)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            // A read-only attribute would make the deletion below fail. The kind of the child
            // comes from found, which this call does not change.
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveWideTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &found));
        // Closed before the removal below, because an open search can keep the folder in use.
        FindClose(search);
    }
    // Windows removes a folder only when it is empty, so the children had to go first.
    RemoveDirectoryW(path.c_str());
}

} // namespace

void RemoveTree(const std::string& path)
{
    RemoveWideTree(AnsiToWide(path));
}

ScratchFolder::ScratchFolder(const std::string& name) : mPath(TestRunFolder() + "\\" + name)
{
    // Clears what an aborted run left. Two live objects of one name would share, and delete, the
    // same folder.
    RemoveTree(mPath);
    CreateFolder(mPath);
}

ScratchFolder::~ScratchFolder()
{
    RemoveTree(mPath);
}
