// corworks.dll imports storeprefs.dll with a delay, and this hook loads it
// at its first call from the folder of corworks.dll itself: a program that
// loads corworks.dll by its full path from another folder has neither its
// own folder nor the search path holding storeprefs.dll, where the loader
// would look for a plain import. Compiled into the DLL only through its
// objects; programs that link the static library import storeprefs.dll as
// usual and never call the hook.
#include <windows.h>

#include <delayimp.h>

#include <string>

namespace {

HMODULE ModuleOfThisCode()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ModuleOfThisCode), &module);
    return module;
}

// The folder of this module with a trailing backslash; "" when unknown.
std::wstring FolderOfThisModule()
{
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(ModuleOfThisCode(), &path[0], static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size())
        return L"";
    path.resize(length);
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// Null leaves the load to the loader's own search.
FARPROC WINAPI LoadBesideThisModule(unsigned notification, PDelayLoadInfo info)
{
    if (notification != dliNotePreLoadLibrary)
        return nullptr;
    const std::wstring folder = FolderOfThisModule();
    if (folder.empty())
        return nullptr;
    // The names of imported DLLs are plain ASCII.
    const std::string name = info->szDll;
    const std::wstring path = folder + std::wstring(name.begin(), name.end());
    return reinterpret_cast<FARPROC>(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

} // namespace

PfnDliHook __pfnDliNotifyHook2 = LoadBesideThisModule;
