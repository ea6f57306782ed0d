/*
 * Builds full paths to programs in two ways. System programs get the Windows system folder put in
 * front of their name, with no check that the file is there. Helper programs go through an ordered
 * list of folders, and the first folder holding an existing file of that name wins. An empty
 * string stands for failure throughout, so a folder that could not be determined is skipped in the
 * search.
 */
#include "ProgramPaths.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <vector>

#include "FolderTree.h"
#include "PathText.h"

namespace {

std::string FolderOfModule(HMODULE module)
{
    char path[MAX_PATH];
    // A path that does not fit is cut off and reported with the buffer size as its length, so
    // MAX_PATH counts as failure just as 0 does.
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return "";
    return FolderPartOf(std::string(path, length).c_str());
}

HMODULE ThisModule()
{
    HMODULE module = nullptr;
    // The address of a function compiled into this module identifies the module, and with the
    // reference count unchanged the handle needs no release.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

// "C:\x" and "\\server\share" count; "tools", ".", "" and "\x" would be taken
// relative to the current folder or drive.
bool IsAbsoluteFolder(const std::string& folder)
{
    const bool drive = folder.size() >= 3 && folder[1] == ':' && folder[2] == '\\';
    const bool share = folder.size() >= 3 && folder[0] == '\\' && folder[1] == '\\';
    return drive || share;
}

std::vector<std::string> SearchPathFolders()
{
    std::vector<std::string> folders;
    const DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
    if (size == 0)
        return folders;
    std::string path(size, '\0');
    // The first call's size includes the terminating null and the second call's length does not,
    // so the resize drops it.
    path.resize(GetEnvironmentVariableA("PATH", &path[0], size));
    // For "C:\a;D:\b", 9 characters long, the pieces start at 0 and 5; start then becomes 10 and
    // the loop ends.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(';', start);
        if (end == std::string::npos)
            end = path.size();
        std::string folder = path.substr(start, end - start);
        if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
            folder = folder.substr(1, folder.size() - 2);
        std::replace(folder.begin(), folder.end(), '/', '\\');
        if (IsAbsoluteFolder(folder))
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

std::string FindHelperProgram(const char* name)
{
    std::vector<std::string> folders = {FolderOfModule(nullptr), FolderOfModule(ThisModule())};
    for (const std::string& folder : SearchPathFolders())
        folders.push_back(folder);
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const std::string candidate = JoinPath(folder.c_str(), name);
        if (IsExistingFile(candidate))
            return candidate;
    }
    return "";
}

} // namespace

std::string SystemProgramPath(const char* name)
{
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return "";
    return JoinPath(std::string(folder, length).c_str(), name);
}

std::string HelperProgramPath(const char* name)
{
    static std::map<std::string, std::string> found;
    // The lookup inserts an empty entry for a new name. A failed search leaves it empty, so the
    // next call searches again, while a found path is returned without another look at the disk.
    std::string& path = found[name];
    if (path.empty())
        path = FindHelperProgram(name);
    return path;
}
