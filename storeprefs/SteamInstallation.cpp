#include "SteamInstallation.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include "VdfDocument.h"

namespace {

const char kSteamKey[] = "Software\\Valve\\Steam";

std::string RegistryString(HKEY root, const char* key, const char* valueName)
{
    DWORD size = 0;
    if (RegGetValueA(root, key, valueName, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    std::string value(size, '\0');
    if (RegGetValueA(root, key, valueName, RRF_RT_REG_SZ, nullptr, &value[0], &size) != ERROR_SUCCESS)
        return {};
    value.resize(std::strlen(value.c_str()));
    return value;
}

// Steam writes its paths with forward slashes; the library speaks backslashes.
std::string WithBackslashes(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    while (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return path;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

VdfNode ReadVdfFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return ParseVdf(text.str());
}

bool SameFolder(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(
                                                                                   static_cast<unsigned char>(c)); });
}

// Both layouts: numbered blocks holding "path" (current), or numbered
// strings that are the path themselves (old).
void AddListedLibraries(const std::string& vdfPath, std::vector<std::string>& libraries)
{
    const VdfNode document = ReadVdfFile(vdfPath);
    const VdfNode* list = document.Find("libraryfolders");
    if (!list || !list->isBlock)
        return;
    for (const VdfNode& entry : list->children) {
        if (!IsNumber(entry.key))
            continue;
        const std::string path = WithBackslashes(entry.isBlock ? entry.ValueOf("path") : entry.value);
        const bool known = std::any_of(libraries.begin(), libraries.end(),
                                       [&](const std::string& library) { return SameFolder(library, path); });
        if (!path.empty() && !known)
            libraries.push_back(path);
    }
}

} // namespace

std::string SteamInstallation::Root()
{
    std::string root = RegistryString(HKEY_CURRENT_USER, kSteamKey, "SteamPath");
    if (root.empty())
        root = RegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\WOW6432Node\\Valve\\Steam", "InstallPath");
    return WithBackslashes(root);
}

std::string SteamInstallation::UserSetting(const char* valueName)
{
    return WithBackslashes(RegistryString(HKEY_CURRENT_USER, kSteamKey, valueName));
}

std::vector<std::string> SteamInstallation::Libraries(const std::string& root)
{
    std::vector<std::string> libraries{root};
    AddListedLibraries(Join(root, "config\\libraryfolders.vdf"), libraries);
    AddListedLibraries(Join(root, "steamapps\\libraryfolders.vdf"), libraries);
    return libraries;
}

std::string SteamInstallation::GameFolder(const std::string& root, int appId)
{
    const std::string manifestName = "steamapps\\appmanifest_" + std::to_string(appId) + ".acf";
    for (const std::string& library : Libraries(root)) {
        const std::string manifest = Join(library, manifestName);
        if (GetFileAttributesA(manifest.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        const VdfNode document = ReadVdfFile(manifest);
        const VdfNode* state = document.Find("AppState");
        const std::string installDir = state ? state->ValueOf("installdir") : std::string();
        if (!installDir.empty())
            return Join(Join(library, "steamapps\\common"), installDir);
    }
    return {};
}

std::vector<std::string> SteamInstallation::Users(const std::string& root)
{
    std::vector<std::string> names;
    const VdfNode document = ReadVdfFile(Join(root, "config\\loginusers.vdf"));
    const VdfNode* users = document.Find("users");
    if (!users)
        return names;
    for (const VdfNode& user : users->children) {
        const std::string name = user.isBlock ? user.ValueOf("AccountName") : std::string();
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}
