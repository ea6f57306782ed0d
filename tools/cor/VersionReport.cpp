// version: the versions of cor.exe and of the library code it runs.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Console.h"
#include "CorCommands.h"
#include "Report.h"
#include "TextCodes.h"
#include "corworks.h"

namespace {

struct ModuleVersion {
    std::string version; // "1.0.0", "" without a version resource
    std::string file;
};

// Read from the module's own resource: the version API lives in version.dll,
// a DLL that cor would otherwise not need.
std::string FixedFileVersion(HMODULE module)
{
    const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(VS_VERSION_INFO), MAKEINTRESOURCEA(16));
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    const DWORD size = found ? SizeofResource(module, found) : 0;
    // The fixed part follows the header and its key, at a 4-byte boundary.
    for (DWORD at = 0; data && at + sizeof(VS_FIXEDFILEINFO) <= size; at += 4) {
        VS_FIXEDFILEINFO info;
        std::memcpy(&info, data + at, sizeof info);
        if (info.dwSignature != 0xFEEF04BD)
            continue;
        char text[48];
        std::snprintf(text, sizeof text, "%u.%u.%u", unsigned{HIWORD(info.dwFileVersionMS)},
                      unsigned{LOWORD(info.dwFileVersionMS)}, unsigned{HIWORD(info.dwFileVersionLS)});
        return text;
    }
    return "";
}

ModuleVersion VersionOf(HMODULE module)
{
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length = 0;
    while (module && (length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    return {module ? FixedFileVersion(module) : "", Utf8FromWide(std::wstring(path.data(), length))};
}

// corworks.dll as loaded, found by one of its functions; its version as
// the library itself tells it.
ModuleVersion LibraryVersion()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&CorGetVersion), &module);
    ModuleVersion version = VersionOf(module);
    const int number = CorGetVersion();
    version.version = std::to_string(number >> 16) + "." + std::to_string((number >> 8) & 0xFF) + "." +
                      std::to_string(number & 0xFF);
    return version;
}

// storeprefs.dll as corworks.dll loaded it: at its first question about
// Steam, from its own folder.
ModuleVersion StorePrefsVersion()
{
    char* folder = nullptr;
    CorGetSteamFolder(&folder);
    CorFree(folder);
    return VersionOf(GetModuleHandleA("storeprefs.dll"));
}

Report VersionReport(const ModuleVersion& version)
{
    return Report::Object()
        .Add("version", Report::TextOrNull(version.version))
        .Add("file", PathReport(version.file));
}

std::string VersionLine(const char* name, const ModuleVersion& version)
{
    return std::string(name) + " " + (version.version.empty() ? "(no version)" : version.version) + " (" +
           version.file + ")";
}

} // namespace

int VersionCommand(const ParsedCommandLine& line)
{
    const ModuleVersion tool = VersionOf(GetModuleHandleA(nullptr));
    const ModuleVersion library = LibraryVersion();
    const ModuleVersion storePrefs = StorePrefsVersion();
    return ShowOutcome(line,
                       VersionLine("cor", tool) + "\n" + VersionLine("corworks", library) + "\n" +
                           VersionLine("storeprefs", storePrefs),
                       Report::Object()
                           .Add("cor", VersionReport(tool))
                           .Add("corworks", VersionReport(library))
                           .Add("storeprefs", VersionReport(storePrefs)));
}
