#include "CorStorePrefs.h"

#include <cstring>
#include <string>

#include "SteamGames.h"
#include "SteamInstallation.h"

namespace {

char* NewCopyOrNull(const std::string& text)
{
    if (text.empty())
        return nullptr;
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string SettingOrRootPath(const char* valueName, const char* belowRoot)
{
    const std::string root = SteamInstallation::Root();
    if (root.empty())
        return {};
    const std::string setting = SteamInstallation::UserSetting(valueName);
    return setting.empty() ? root + "\\" + belowRoot : setting;
}

// Without a Steam installation the library knows no game at all.
const SteamGame* FindInstalledSteamGame(const char* game)
{
    return SteamInstallation::Root().empty() ? nullptr : FindSteamGame(game);
}

} // namespace

char* CorStorePrefs::GetSteamExe()
{
    return NewCopyOrNull(SettingOrRootPath("SteamExe", "steam.exe"));
}

int CorStorePrefs::GetAppIDForGame(const char* game)
{
    const SteamGame* known = FindInstalledSteamGame(game);
    return known ? known->appId : 0;
}

char* CorStorePrefs::GetSourceModsFolder()
{
    return NewCopyOrNull(SettingOrRootPath("SourceModInstallPath", "steamapps\\sourcemods"));
}

char* CorStorePrefs::GetMapsFolderForGame(const char* game)
{
    const SteamGame* known = FindInstalledSteamGame(game);
    if (!known)
        return nullptr;
    const std::string root = SteamInstallation::Root();
    const std::string folder = SteamInstallation::GameFolder(root, known->appId);
    if (folder.empty())
        return nullptr;
    return NewCopyOrNull(folder + "\\" + known->contentFolder + "\\maps");
}

char* CorStorePrefs::GetSearchPathForGame(const char* game)
{
    const SteamGame* known = FindInstalledSteamGame(game);
    return known ? NewCopyOrNull(SearchPathLines(*known)) : nullptr;
}

int CorStorePrefs::RequiresPAKFileBuild(const char* game)
{
    const SteamGame* known = FindInstalledSteamGame(game);
    return known && std::strcmp(known->name, "bs") == 0 ? 1 : 0;
}

char** CorStorePrefs::GetListOfUsers(int* count)
{
    if (count)
        *count = 0;
    const std::string root = SteamInstallation::Root();
    if (root.empty() || !count)
        return nullptr;
    const std::vector<std::string> names = SteamInstallation::Users(root);
    if (names.empty())
        return nullptr;
    char** list = new char*[names.size()];
    for (size_t i = 0; i < names.size(); ++i)
        list[i] = NewCopyOrNull(names[i]);
    *count = static_cast<int>(names.size());
    return list;
}
