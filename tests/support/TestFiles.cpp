#include "TestFiles.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>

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

void CreateFolder(const std::string& folder)
{
    if (folder.empty() || IsFolder(folder))
        return;
    const size_t slash = folder.find_last_of('\\');
    if (slash != std::string::npos && slash > 2)
        CreateFolder(folder.substr(0, slash));
    CreateDirectoryA(folder.c_str(), nullptr);
}

void WriteTextFile(const std::string& path, const std::string& bytes)
{
    const size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos)
        CreateFolder(path.substr(0, slash));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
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

void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string child = path + "\\" + name;
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

ScratchFolder::ScratchFolder(const std::string& name) : mPath(TestRunFolder() + "\\" + name)
{
    RemoveTree(mPath);
    CreateFolder(mPath);
}

ScratchFolder::~ScratchFolder()
{
    RemoveTree(mPath);
}
