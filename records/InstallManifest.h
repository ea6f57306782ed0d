#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// What an install placed, kept beside its records as "Manifest.txt":
// uninstall removes what it names and nothing else. Uninstall takes a file
// for the one the install placed while it has the size and last-write time
// it was placed with (a move and a copy keep the time 7zr gave it); verify
// reads it and compares its size and CRC-32, so that a file changed but
// given its old time back is found too. A target folder the install made is
// known by an owner file holding the installation's id, which a folder made
// by anyone else never holds.
struct ManifestFile {
    std::string path;
    unsigned long long size = 0;
    unsigned long long writeTime = 0; // FILETIME ticks
    // Of the bytes placed; without one (the extracted file could not be
    // read) verify goes by size and time.
    bool hasCrc = false;
    uint32_t crc = 0;
    // Written by the install itself after placing (a game-information
    // file, chapter titles, ...), with the bytes it left.
    bool generated = false;
};

// Where an installation stands, each state written before the step it
// names begins: an install cut short at any moment leaves the state of the
// step it was in. Only a finished installation counts as installed.
enum class InstallState {
    kPlanned,  // nothing placed yet; what the placement may place is named
    kPlaced,   // the files are in place; the install's own files follow
    kFinished, // everything is written
};

struct InstallManifest {
    std::string id;
    InstallState state = InstallState::kPlanned;
    std::string target; // the folder the installation placed into
    std::vector<std::string> createdFolders; // each before the folders inside it
    std::vector<ManifestFile> files;
};

// The manifest as text, one item per line, paths last:
// "id <id>", "state planned|placed|finished", "target <path>",
// "folder <path>", "file <size> <write time> <CRC-32 as eight hex digits,
// or -> <path>" and the same with "generated" for a file the install wrote.
// A manifest of the first layout, which had no state, reads as finished:
// only finished installations were listed then.
std::string ManifestText(const InstallManifest& manifest);
// False, with out cleared, for text that is no manifest (a line of another
// shape, a number out of range, no id).
bool ParseManifest(const std::string& text, InstallManifest& out);
// "planned", "placed", "finished".
const char* InstallStateName(InstallState state);

// "<archive folder>\Manifest.txt".
std::string ManifestPathOf(const std::string& archiveFolder);
// The owner file of a target folder the install made.
std::string OwnerFilePathOf(const std::string& targetFolder);

// Replaces the manifest in one step; false when it could not be written.
bool WriteManifest(const std::string& archiveFolder, const InstallManifest& manifest);
// False when the installation has no manifest (installed by an older
// version) or it cannot be read whole.
bool ReadManifest(const std::string& archiveFolder, InstallManifest& out);

// The installation id the owner file in folder holds; "" without one.
std::string OwnerIdOf(const std::string& folder);
// The installed name the owner file in folder names; "" without one.
std::string InstalledNameOfOwnerFile(const std::string& folder);
// True when folder holds the owner file that an install of the same
// installed name (in any letter case) as the installation id wrote: the
// folder is one the library made for that archive (for this user or, on a
// folder that users share, for another). Whether another installation still needs it is the removal
// plan's question.
bool IsOwnedFolder(const std::string& folder, const std::string& id);
// A new id for an installation, "<user>/<installed name>/<time>/<random>":
// unique, and it names the installed name it was made for.
std::string NewInstallationId(const std::string& user, const std::string& installedName);
std::string InstalledNameOfId(const std::string& id);
