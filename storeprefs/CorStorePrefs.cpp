#include "CorStorePrefs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AnsiText.h"
#include "GameTable.h"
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

// The interface is 8-bit: a path that the ANSI code page cannot hold is
// handed out in a form that still opens it, or not at all.
char* NewPathOrNull(const std::wstring& path)
{
    return NewCopyOrNull(AnsiPathFromWide(path));
}

std::wstring SettingOrRootPath(const wchar_t* valueName, const wchar_t* belowRoot)
{
    const std::wstring root = SteamInstallation::Root();
    if (root.empty())
        return {};
    const std::wstring setting = SteamInstallation::UserSetting(valueName);
    return setting.empty() ? root + L"\\" + belowRoot : setting;
}

// The texts as an array of new[] strings, its length in *count; null for
// none.
char** NewListOrNull(const std::vector<std::string>& texts, int* count)
{
    *count = static_cast<int>(texts.size());
    if (texts.empty())
        return nullptr;
    char** list = new char*[texts.size()];
    for (size_t i = 0; i < texts.size(); ++i)
        list[i] = NewCopyOrNull(texts[i]);
    return list;
}

// The SteamPipe search-path lines for a mod of the game, one per line without
// a final line break; "" when it mounts nothing.
std::string SearchPathLines(const SteamGame& game)
{
    std::string lines;
    for (const char* content : game.mountedContent) {
        if (!lines.empty())
            lines += '\n';
        lines += "Game |all_source_engine_paths|";
        lines += content;
    }
    return lines;
}

// Without a Steam installation the library knows no game at all.
const SteamGame* FindInstalledSteamGame(const char* game)
{
    return SteamInstallation::Root().empty() ? nullptr : FindSteamGame(game);
}

// The folders that folderList gives for the Steam root, as a handed-out
// list; a folder the ANSI code page cannot reach is left out: no 8-bit path
// names it.
char** NewAnsiFolderList(std::vector<std::wstring> (*folderList)(const std::wstring& root), int* count)
{
    if (!count)
        return nullptr;
    const std::wstring root = SteamInstallation::Root();
    std::vector<std::string> folders;
    if (!root.empty())
        for (const std::wstring& wide : folderList(root)) {
            std::string folder = AnsiPathFromWide(wide);
            if (!folder.empty())
                folders.push_back(std::move(folder));
        }
    return NewListOrNull(folders, count);
}

} // namespace

char* CorStorePrefs::GetSteamExe()
{
    return NewPathOrNull(SettingOrRootPath(L"SteamExe", L"steam.exe"));
}

int CorStorePrefs::GetAppIDForGame(const char* game)
{
    const SteamGame* known = FindInstalledSteamGame(game);
    return known ? known->appId : 0;
}

char* CorStorePrefs::GetSourceModsFolder()
{
    return NewPathOrNull(SettingOrRootPath(L"SourceModInstallPath", L"steamapps\\sourcemods"));
}

char* CorStorePrefs::GetMapsFolderForGame(const char* game)
{
    const SteamGame* known = FindInstalledSteamGame(game);
    if (!known)
        return nullptr;
    const std::wstring folder = SteamInstallation::GameFolder(SteamInstallation::Root(), known->appId);
    if (folder.empty())
        return nullptr;
    return NewPathOrNull(folder + L"\\" + WideFromUtf8(known->contentFolder) + L"\\maps");
}

char* CorStorePrefs::GetSearchPathForGame(const char* game)
{
    const SteamGame* known = FindInstalledSteamGame(game);
    return known ? NewCopyOrNull(SearchPathLines(*known)) : nullptr;
}

int CorStorePrefs::RequiresPAKFileBuild(const char* game)
{
    const SteamGame* known = FindInstalledSteamGame(game);
    return known && known->Has(kNeedsPakFile) ? 1 : 0;
}

// A name that the ANSI code page cannot hold is left out: it could name
// neither the user's records nor anything else the caller looks up.
char** CorStorePrefs::GetListOfUsers(int* count)
{
    if (count)
        *count = 0;
    const std::wstring root = SteamInstallation::Root();
    if (root.empty() || !count)
        return nullptr;
    std::vector<std::string> names;
    for (const std::wstring& user : SteamInstallation::Users(root)) {
        std::string name = AnsiFromWide(user);
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return NewListOrNull(names, count);
}

char* CorStorePrefs::GetSteamFolder()
{
    return NewPathOrNull(SteamInstallation::Root());
}

char** CorStorePrefs::GetLibraryFolders(int* count)
{
    return NewAnsiFolderList(SteamInstallation::Libraries, count);
}

char** CorStorePrefs::GetKnownGames(int* count)
{
    if (!count)
        return nullptr;
    std::vector<std::string> names;
    for (const SteamGame& game : KnownSteamGames())
        names.push_back(game.name);
    return NewListOrNull(names, count);
}

char** CorStorePrefs::GetAppFolders(int* count)
{
    return NewAnsiFolderList(SteamInstallation::AppFolders, count);
}

CorSteamApp* CorStorePrefs::GetInstalledApps(int* count)
{
    if (!count)
        return nullptr;
    *count = 0;
    const std::wstring root = SteamInstallation::Root();
    if (root.empty())
        return nullptr;
    std::vector<CorSteamApp> apps;
    for (const SteamAppManifest& manifest : SteamInstallation::Apps(root)) {
        const std::string folder = AnsiPathFromWide(manifest.folder);
        const std::string library = AnsiPathFromWide(manifest.library);
        if (!folder.empty() && !library.empty())
            apps.push_back({manifest.appId, NewCopyOrNull(AnsiFromWide(manifest.name)), NewCopyOrNull(folder),
                            NewCopyOrNull(library)});
    }
    if (apps.empty())
        return nullptr;
    CorSteamApp* list = new CorSteamApp[apps.size()];
    std::copy(apps.begin(), apps.end(), list);
    *count = static_cast<int>(apps.size());
    return list;
}
