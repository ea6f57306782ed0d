#pragma once

#include <string>
#include <vector>

// The Steam installation of the current user as the registry and Steam's own
// files describe it, in UTF-16 so that every path opens whatever its
// characters. Every answer is read afresh.
// One app whose manifest (steamapps\appmanifest_<id>.acf) a library holds.
struct SteamAppManifest {
    int appId = 0;
    std::wstring name;    // as Steam shows it
    std::wstring folder;  // library\steamapps\common\<installdir>
    std::wstring library;
};

class SteamInstallation {
public:
    // The Steam root folder with backslashes, or "" when Steam is not installed.
    static std::wstring Root();
    // A string value under HKCU\Software\Valve\Steam with backslashes, or "".
    static std::wstring UserSetting(const wchar_t* valueName);
    // The root followed by every library folder listed by Steam, each once.
    static std::vector<std::wstring> Libraries(const std::wstring& root);
    // The folder of an installed game, or "" when no library holds its manifest.
    static std::wstring GameFolder(const std::wstring& root, int appId);
    // The folder of every app whose manifest a library holds, each once.
    static std::vector<std::wstring> AppFolders(const std::wstring& root);
    // Every app whose manifest a library holds and names its folder, each id
    // once (the first library that holds it), libraries in Libraries' order.
    static std::vector<SteamAppManifest> Apps(const std::wstring& root);
    // The account names of root\config\loginusers.vdf, in file order.
    static std::vector<std::wstring> Users(const std::wstring& root);
};
