#pragma once

#include <string>
#include <vector>

// A throwaway Steam installation for tests and the demonstration: a root
// folder and two further libraries (paths with blanks), both layouts of the
// library list, a few installed games with their content folders, two users,
// and the registry values that point at it. The destructor removes the
// registry values again; the folders stay for the caller's temporary tree.
// Paths handed to it are UTF-8, as in Steam's files; an ASCII base folder
// reads the same in the ANSI code page.
class SteamSandbox {
public:
    explicit SteamSandbox(const std::string& baseFolder);
    ~SteamSandbox();
    SteamSandbox(const SteamSandbox&) = delete;
    SteamSandbox& operator=(const SteamSandbox&) = delete;

    const std::string& Root() const { return mRoot; }
    const std::string& SecondLibrary() const { return mSecondLibrary; }
    const std::string& ThirdLibrary() const { return mThirdLibrary; }
    std::string SourceModsFolder() const { return mRoot + "\\steamapps\\sourcemods"; }
    // The Steam client: a copy of the stand-in steamstub.exe, registered as
    // SteamExe the way Steam writes it (lower case, forward slashes), so the
    // library finds it as Lower(SteamExe()). It appends every command line
    // it is started with to SteamCommandLog, one line each, as Windows handed
    // it over.
    std::string SteamExe() const { return mRoot + "\\steam.exe"; }
    std::string SteamCommandLog() const { return mRoot + "\\steam-commandlines.txt"; }

    // Writes the registry values that point at the sandbox (the constructor
    // does), or removes them (the destructor does): without them the library
    // finds no Steam at all.
    void RegisterSteam();
    void UnregisterSteam();

    // The path with its backslashes doubled, as Steam escapes them in its files.
    static std::string VdfEscaped(const std::string& path);
    // The folder of a game installed in the sandbox (library\steamapps\common\installDir).
    static std::string GameFolder(const std::string& library, const std::string& installDir);

    // Lists one more library in config\libraryfolders.vdf.
    void AddLibrary(const std::string& library);
    // Installs a game: its manifest in the library, and its folder with
    // contentFolder\maps inside.
    static void InstallGame(const std::string& library, int appId, const std::string& installDir,
                            const std::string& contentFolder);

private:
    void WriteLibraryFolders() const;

    std::string mRoot;
    std::string mSecondLibrary;
    std::string mThirdLibrary;
    std::vector<std::string> mListedLibraries; // in config\libraryfolders.vdf
};

// Where the sandbox places its games: short name, library index (0 root,
// 1 second, 2 third), folder name below steamapps\common.
struct SandboxGame {
    const char* name;
    int library;
    const char* installDir;
};
const std::vector<SandboxGame>& SandboxGames();
