#include "HostProgramFolder.h"

#include <windows.h>

#include <vector>

#include "PathText.h"

namespace {

std::string szHostProgramFolder;

// The full path of the process's main program; empty when it does not fit
// the longest path Windows gives, so that a cut path never names a wrong folder.
std::string MainProgramPath()
{
    std::vector<char> path(MAX_PATH);
    for (; path.size() <= 32768; path.resize(path.size() * 2)) {
        const DWORD length = GetModuleFileNameA(GetModuleHandleA(nullptr), path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return "";
        if (length < path.size())
            return std::string(path.data(), length);
    }
    return "";
}

} // namespace

std::string GetHostProgramFolder()
{
    if (szHostProgramFolder.empty())
        szHostProgramFolder = FolderPartOf(MainProgramPath().c_str());
    return szHostProgramFolder;
}
