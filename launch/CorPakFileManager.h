#pragma once

// Games that cannot load a mod folder get the installation packed into a pak
// file in their content folder (the parent of the maps folder), with its
// "titles.txt" beside it, before a launch; clean-up removes both again. Only
// files the library built, as it built them, are ever replaced or removed:
// the game's own pak files and titles stay byte for byte, whatever the
// record names (LaunchBuildRecord.h). The game name selects the folders
// through GetMapsPathForGame.
class CorPakFileManager {
public:
    virtual ~CorPakFileManager() = default;

    // Removes what an earlier launch built, then packs the installation
    // folder (beside the content folder, named folder) with dirpack.exe into
    // the first free "pakN.pak" of the content folder: the engine reads
    // them in order and later ones win. folder\titles.txt is copied into the
    // content folder only when the game has no titles.txt of its own.
    // @return dirpack's exit status; -1 when it was not run: no maps folder,
    // folder is no plain folder name, or the record of what is built could
    // not be written.
    int BuildPakFile(const char* game, const char* folder);
    // Removes the files that launching built for the game, each only while
    // it still has the size and CRC-32 recorded when it was built, and waits
    // for that. The record keeps what could not be removed and drops every
    // other line: a file it names that was changed, is no "pakN.pak" or
    // "titles.txt" of the content folder, or has no recorded size and CRC
    // stays on disk, and is never the library's again.
    void RemovePakFiles(const char* game);

    // The content folder joined with name, as a new char array; null when the
    // game has no maps folder.
    char* GetGameFilePath(const char* name, const char* game);
    // The first "pakN.pak" of the content folder that does not exist yet.
    char* GetPakFilePath(const char* game);
    char* GetTitlesFilePath(const char* game);
};
