#include "SteamInstallation.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "AnsiText.h"
#include "VdfDocument.h"

namespace {

const wchar_t kSteamKey[] = L"Software\\Valve\\Steam";

std::wstring RegistryString(HKEY root, const wchar_t* key, const wchar_t* valueName)
{
    DWORD size = 0;
    // The first call only asks for the size, which is in bytes and includes the terminating null;
    // hence the division by the character size below.
    if (RegGetValueW(root, key, valueName, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(root, key, valueName, RRF_RT_REG_SZ, nullptr, &value[0], &size) != ERROR_SUCCESS)
        return {};
    // Cuts the string at its first null, so that the terminator does not count as part of the
    // value and end up in the middle of a joined path.
    value.resize(wcslen(value.c_str()));
    return value;
}

// Steam writes its paths with forward slashes; the library speaks backslashes.
std::wstring WithBackslashes(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    // The limit of 3 keeps the backslash of a drive root: "D:\" stays whole, since "D:" alone
    // means the current folder on that drive. "D:\Steam\" becomes "D:\Steam".
    while (path.size() > 3 && path.back() == L'\\')
        path.pop_back();
    return path;
}

// Adds no second backslash behind a drive root, the one form that WithBackslashes may leave with
// its backslash: "D:\" and "steamapps" give "D:\steamapps".
std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    return folder.empty() || folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return bytes;
    char buffer[16384];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

// A file that cannot be opened parses as empty text, a block without entries, so the callers see
// it as a failed Find.
VdfNode ReadVdfFile(const std::wstring& path)
{
    return ParseVdf(ReadFileBytes(path));
}

// A path from one of Steam's files, which are UTF-8.
std::wstring SteamFilePath(const std::string& utf8)
{
    return WithBackslashes(WideFromUtf8(utf8));
}

// Ignores case, as Windows file names do, but compares spelling only: a short and a long form of
// one folder count as different.
bool SameFolder(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The cast matters because isdigit is undefined for negative values, which a plain char holding a
// UTF-8 byte can have.
bool IsNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(
                                                                                   static_cast<unsigned char>(c)); });
}

// Both layouts: numbered blocks holding "path" (current), or numbered
// strings that are the path themselves (old).
void AddListedLibraries(const std::wstring& vdfPath, std::vector<std::wstring>& libraries)
{
    const VdfNode document = ReadVdfFile(vdfPath);
    const VdfNode* list = document.Find("libraryfolders");
    if (!list || !list->isBlock)
        return;
    for (const VdfNode& entry : list->children) {
        if (!IsNumber(entry.key))
            continue;
        const std::wstring path = SteamFilePath(entry.isBlock ? entry.ValueOf("path") : entry.value);
        // The check runs against the growing list, so it catches the root, entries of a file read
        // earlier and repeats within this file.
        const bool known = std::any_of(libraries.begin(), libraries.end(),
                                       [&](const std::wstring& library) { return SameFolder(library, path); });
        if (!path.empty() && !known)
            libraries.push_back(path);
    }
}

// The app a manifest describes, with library\steamapps\common\<installdir>
// as its folder; no folder when it names none.
SteamAppManifest ReadAppManifest(const std::wstring& library, const std::wstring& manifest)
{
    const VdfNode document = ReadVdfFile(manifest);
    const VdfNode* state = document.Find("AppState");
    SteamAppManifest app;
    if (!state)
        return app;
    const std::string appId = state->ValueOf("appid");
    app.appId = IsNumber(appId) && appId.size() < 10 ? std::stoi(appId) : 0;
    app.name = WideFromUtf8(state->ValueOf("name"));
    app.library = library;
    const std::wstring installDir = WideFromUtf8(state->ValueOf("installdir"));
    if (!installDir.empty())
        app.folder = Join(Join(library, L"steamapps\\common"), installDir);
    return app;
}

// Every manifest of every library, in the order of the libraries.
std::vector<SteamAppManifest> AllAppManifests(const std::wstring& root)
{
    std::vector<SteamAppManifest> apps;
    for (const std::wstring& library : SteamInstallation::Libraries(root)) {
        const std::wstring manifests = Join(library, L"steamapps");
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW(Join(manifests, L"appmanifest_*.acf").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do {
            SteamAppManifest app = ReadAppManifest(library, Join(manifests, found.cFileName));
            if (!app.folder.empty())
                apps.push_back(std::move(app));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return apps;
}

} // namespace

std::wstring SteamInstallation::Root()
{
    std::wstring root = RegistryString(HKEY_CURRENT_USER, kSteamKey, L"SteamPath");
    // The current user's value comes first; the fallback is the machine-wide key in the registry
    // view that 64-bit Windows keeps for 32-bit programs.
    if (root.empty())
        root = RegistryString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\Valve\\Steam", L"InstallPath");
    return WithBackslashes(root);
}

std::wstring SteamInstallation::UserSetting(const wchar_t* valueName)
{
    return WithBackslashes(RegistryString(HKEY_CURRENT_USER, kSteamKey, valueName));
}

std::vector<std::wstring> SteamInstallation::Libraries(const std::wstring& root)
{
    // The root goes in first, so GameFolder looks there before any other library.
    std::vector<std::wstring> libraries{root};
    AddListedLibraries(Join(root, L"config\\libraryfolders.vdf"), libraries);
    AddListedLibraries(Join(root, L"steamapps\\libraryfolders.vdf"), libraries);
    return libraries;
}

std::wstring SteamInstallation::GameFolder(const std::wstring& root, int appId)
{
    const std::wstring manifestName = L"steamapps\\appmanifest_" + std::to_wstring(appId) + L".acf";
    for (const std::wstring& library : Libraries(root)) {
        const std::wstring manifest = Join(library, manifestName);
        if (GetFileAttributesW(manifest.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        const std::wstring folder = ReadAppManifest(library, manifest).folder;
        if (!folder.empty())
            return folder;
    }
    return {};
}

std::vector<std::wstring> SteamInstallation::AppFolders(const std::wstring& root)
{
    std::vector<std::wstring> folders;
    for (const SteamAppManifest& app : AllAppManifests(root)) {
        const bool known = std::any_of(folders.begin(), folders.end(),
                                       [&](const std::wstring& other) { return SameFolder(other, app.folder); });
        if (!known)
            folders.push_back(app.folder);
    }
    return folders;
}

std::vector<SteamAppManifest> SteamInstallation::Apps(const std::wstring& root)
{
    std::vector<SteamAppManifest> apps;
    for (SteamAppManifest& app : AllAppManifests(root)) {
        const bool known = std::any_of(apps.begin(), apps.end(),
                                       [&](const SteamAppManifest& other) { return other.appId == app.appId; });
        if (app.appId != 0 && !known)
            apps.push_back(std::move(app));
    }
    return apps;
}

std::vector<std::wstring> SteamInstallation::Users(const std::wstring& root)
{
    std::vector<std::wstring> names;
    const VdfNode document = ReadVdfFile(Join(root, L"config\\loginusers.vdf"));
    const VdfNode* users = document.Find("users");
    if (!users)
        return names;
    for (const VdfNode& user : users->children) {
        // An entry that is not a block, or has no valid account name, comes out empty here and is
        // left out.
        const std::wstring name = WideFromUtf8(user.isBlock ? user.ValueOf("AccountName") : std::string());
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}
