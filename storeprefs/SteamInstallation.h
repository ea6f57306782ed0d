#pragma once

#include <string>
#include <vector>

// The Steam installation of the current user as the registry and Steam's own
// files describe it. Every answer is read afresh.
class SteamInstallation {
public:
    // The Steam root folder with backslashes, or "" when Steam is not installed.
    static std::string Root();
    // A string value under HKCU\Software\Valve\Steam with backslashes, or "".
    static std::string UserSetting(const char* valueName);
    // The root followed by every library folder listed by Steam, each once.
    static std::vector<std::string> Libraries(const std::string& root);
    // The folder of an installed game, or "" when no library holds its manifest.
    static std::string GameFolder(const std::string& root, int appId);
    // The account names of root\config\loginusers.vdf, in file order.
    static std::vector<std::string> Users(const std::string& root);
};
