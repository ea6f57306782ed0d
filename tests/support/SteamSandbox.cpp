/*
 * Builds a small Steam installation on disk and points the current user's registry at it. The
 * constructor writes the library lists and the user file, goes through the game table to give each
 * game a manifest and content folder in its library, copies the stub client in, and registers the
 * result last, when the files those values name are there. The destructor takes the registry
 * values back and leaves the disk alone. All sandboxes share one registry key, so of two alive at
 * once the later overwrites the earlier's values, and the first one destroyed removes them for
 * both.
 */
#include "SteamSandbox.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "GameTable.h"
#include "TestFiles.h"
#include "TestProcess.h"
#include "TestText.h"

namespace {

const char kSteamKey[] = "Software\\Valve\\Steam";

// REG_SZ data includes its terminating zero, hence size() + 1: the four characters of "C:\x" are
// stored as five bytes.
void SetUserSetting(const char* name, const std::string& value)
{
    RegSetKeyValueA(HKEY_CURRENT_USER, kSteamKey, name, REG_SZ, value.c_str(),
                    static_cast<DWORD>(value.size() + 1));
}

// Steam stores its root with forward slashes and in lower case.
std::string AsSteamWritesIt(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    // The cast to unsigned char matters for bytes above 127: std::tolower is undefined for
    // negative values. With both steps "C:\T\Steam Root" becomes "c:/t/steam root".
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path;
}

// Placed in the folder Steam usually installs the game into.
SandboxGame InLibrary(const char* name, int library)
{
    // The lookup result is used unchecked, so name must be in the game table.
    return {name, library, FindSteamGame(name)->installFolder};
}

} // namespace

const std::vector<SandboxGame>& SandboxGames()
{
    // Built at the first call. The library numbers index the constructor's libraries array, so
    // they must stay within 0 to 2.
    static const std::vector<SandboxGame> games = {
        InLibrary("hl2", 0), InLibrary("portal", 1), InLibrary("portal2", 2),
        InLibrary("hl", 1),  InLibrary("of", 2),     InLibrary("bs", 2),
        // The multiplayer games; Counter-Strike's cstrike lies in Half-Life
        // beside the valve folder, Counter-Strike: Source's in a library of
        // its own.
        InLibrary("css", 0), InLibrary("dods", 0),   InLibrary("hl2dm", 2),
        InLibrary("tf2", 1), InLibrary("gmod", 1),   InLibrary("cs", 1),
        InLibrary("tfc", 1), InLibrary("dod", 1),    InLibrary("dmc", 1),
        InLibrary("ricochet", 1), InLibrary("czero", 1),
    };
    return games;
}

std::string SteamSandbox::VdfEscaped(const std::string& path)
{
    // "C:\Lib" comes out as "C:\\Lib"; forward slashes pass unchanged.
    std::string escaped;
    for (char c : path) {
        escaped += c;
        if (c == '\\')
            escaped += '\\';
    }
    return escaped;
}

std::string SteamSandbox::GameFolder(const std::string& library, const std::string& installDir)
{
    return library + "\\steamapps\\common\\" + installDir;
}

// mListedLibraries is declared after the paths it copies, so they are already built when it is
// initialized. The third library is left out of it on purpose: the older list written below names
// it instead.
SteamSandbox::SteamSandbox(const std::string& baseFolder)
    : mRoot(baseFolder + "\\Steam Root"),
      mSecondLibrary(baseFolder + "\\Second Library"),
      mThirdLibrary(baseFolder + "\\Old Layout Library"),
      mListedLibraries{mRoot, mSecondLibrary}
{
    WriteLibraryFolders();
    // The older layout: numbered values without blocks, and no entry for the root. A reader that
    // skips this file misses the third library and the games in it.
    WriteTextFile(mRoot + "\\steamapps\\libraryfolders.vdf",
                  "\"LibraryFolders\"\n{\n"
                  "\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
                  "\t\"ContentStatsID\"\t\t\"-1\"\n"
                  "\t\"1\"\t\t\"" + VdfEscaped(mSecondLibrary) + "\"\n"
                  "\t\"2\"\t\t\"" + VdfEscaped(mThirdLibrary) + "\"\n}\n");
    WriteTextFile(mRoot + "\\config\\loginusers.vdf",
                  "\"users\"\n{\n"
                  "\t\"76561190000000001\"\n\t{\n\t\t\"AccountName\"\t\t\"gordon\"\n"
                  "\t\t\"PersonaName\"\t\t\"Gordon F\"\n\t}\n"
                  "\t\"76561190000000002\"\n\t{\n\t\t\"AccountName\"\t\t\"alyx\"\n\t}\n}\n");
    CreateFolder(SourceModsFolder());

    // In the order of SandboxGame::library.
    const std::string libraries[] = {mRoot, mSecondLibrary, mThirdLibrary};
    for (const SandboxGame& game : SandboxGames()) {
        // Not null here: InLibrary has already used the same lookup to fill in installDir.
        const SteamGame* known = FindSteamGame(game.name);
        InstallGame(libraries[game.library], known->appId, game.installDir, known->contentFolder);
        // As the games ship it: the folder they mount user content from.
        const char* mounted = known->placement == ContentPlacement::kCustomFolder   ? "custom"
                              : known->placement == ContentPlacement::kAddonsFolder ? "addons"
                                                                                    : nullptr;
        // Games with any other placement leave mounted null and get no such folder.
        if (mounted)
            CreateFolder(GameFolder(libraries[game.library], game.installDir) + "\\" + known->contentFolder + "\\" +
                         mounted);
    }
    // A game folder without its manifest: Steam does not count it as installed.
    CreateFolder(GameFolder(mSecondLibrary, "Half-Life 2") + "\\ep2\\maps");

    // The stub must lie beside the test program. CopyFileA makes no folders, but the files written
    // above have already created the root.
    const std::string programs = ThisProgramPath().substr(0, ThisProgramPath().find_last_of('\\'));
    CopyFileA((programs + "\\steamstub.exe").c_str(), SteamExe().c_str(), FALSE);

    RegisterSteam();
}

SteamSandbox::~SteamSandbox()
{
    UnregisterSteam();
}

void SteamSandbox::RegisterSteam()
{
    // SteamPath and SteamExe go in Steam's spelling, while the source mods path keeps its
    // backslashes and capitals.
    SetUserSetting("SteamPath", AsSteamWritesIt(mRoot));
    SetUserSetting("SourceModInstallPath", SourceModsFolder());
    SetUserSetting("SteamExe", AsSteamWritesIt(SteamExe()));
}

void SteamSandbox::UnregisterSteam()
{
    HKEY key;
    // The values go, the key stays. A missing key or value is no obstacle, so a test may
    // unregister early and let the destructor do it again.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSteamKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        for (const char* name : {"SteamPath", "SourceModInstallPath", "SteamExe"})
            RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
}

void SteamSandbox::AddLibrary(const std::string& library)
{
    // The whole list is written anew; the first library added gets number 2, after the root and
    // the second library.
    mListedLibraries.push_back(library);
    WriteLibraryFolders();
}

// The current layout: a numbered block per library; the root's block also
// lists an app, as Steam's does.
void SteamSandbox::WriteLibraryFolders() const
{
    std::string text = "\"libraryfolders\"\n{\n";
    // The constructor puts the root first, so index 0 is the block that gets the app.
    for (size_t i = 0; i < mListedLibraries.size(); ++i) {
        text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + VdfEscaped(mListedLibraries[i]) + "\"\n";
        if (i == 0)
            text += "\t\t\"apps\"\n\t\t{\n\t\t\t\"220\"\t\t\"1\"\n\t\t}\n";
        text += "\t}\n";
    }
    WriteTextFile(mRoot + "\\config\\libraryfolders.vdf", text + "}\n");
}

void SteamSandbox::InstallGame(const std::string& library, int appId, const std::string& installDir,
                               const std::string& contentFolder)
{
    // installDir goes into the manifest without VdfEscaped, so it has to be a plain folder name
    // without backslashes or quotes.
    WriteTextFile(Utf8ToWide(library + "\\steamapps\\appmanifest_" + std::to_string(appId) + ".acf"),
                  "\"AppState\"\n{\n\t\"appid\"\t\t\"" + std::to_string(appId) +
                      "\"\n\t\"name\"\t\t\"" + installDir + "\"\n\t\"installdir\"\t\t\"" + installDir +
                      "\"\n}\n");
    CreateFolder(Utf8ToWide(GameFolder(library, installDir) + "\\" + contentFolder + "\\maps"));
}
