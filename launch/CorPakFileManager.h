#pragma once

// Games that cannot load a mod folder get the installation packed into
// "pak0.pak" in their content folder (the parent of the maps folder), with
// its "titles.txt" beside it, before a launch; clean-up removes both again.
// The game name selects the folders through GetMapsPathForGame.
class CorPakFileManager {
public:
    virtual ~CorPakFileManager() = default;

    // Copies folder\titles.txt into the content folder (not waited for) and
    // packs the installation folder, beside the content folder and named
    // folder, into pak0.pak with dirpack.exe.
    // @return dirpack's exit status; -1 when it was not run: no maps folder,
    // or folder is no plain folder name.
    int BuildPakFile(const char* game, const char* folder);
    // Starts the deletion of pak0.pak and titles.txt (not waited for).
    void RemovePakFiles(const char* game);

    // The content folder joined with name, as a new char array; null when the
    // game has no maps folder.
    char* GetGameFilePath(const char* name, const char* game);
    char* GetPakFilePath(const char* game);
    char* GetTitlesFilePath(const char* game);
};
