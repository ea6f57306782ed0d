#pragma once

#include <string>
#include <vector>

// What the window lists: the Steam users, the installations of the chosen
// user and the maps of the chosen installation, read from the library. It
// keeps the choices across a reload while what was chosen is still there.
// Call it only while no long call runs: the library takes one call at a time.

struct UserRow {
    std::string name;
    bool isDefault = false; // the user Steam would pick
};

struct InstallationRow {
    std::string name; // the installed name
    std::string game;
    std::string kind; // "map pack", "mod", ...
    std::string date; // "YYYY-MM-DD hh:mm"
    std::string folder;
    std::string state; // "installed", "incomplete" (the install did not finish) or "missing" (its folder is gone)
};

struct MapRow {
    std::string name;
    std::string path;
    std::string played; // "never" when never played
    int rating = 0;
};

class PlayerModel {
public:
    // Reads everything again; "" when all could be read, else what failed.
    std::string Reload();
    // Choosing a user reads that user's installations; an installation, its maps.
    std::string ChooseUser(int row);
    std::string ChooseInstallation(int row);
    std::string ChooseInstallationNamed(const std::string& name);

    const std::vector<UserRow>& Users() const { return mUsers; }
    const std::vector<InstallationRow>& Installations() const { return mInstallations; }
    const std::vector<MapRow>& Maps() const { return mMaps; }
    int ChosenUser() const { return mChosenUser; }
    int ChosenInstallation() const { return mChosenInstallation; }
    // "" when there is none.
    std::string UserName() const;
    const InstallationRow* Installation() const;

    // What the window asks before an uninstall: it names the installation
    // and the folder whose placed files go.
    std::string UninstallQuestion() const;
    // A plain-text picture of what is listed, with the status line and the
    // error shown: what the window shows, for a test to read.
    std::string Report(const std::string& status, const std::string& error) const;

private:
    std::string ReadInstallations();
    std::string ReadMaps();

    std::vector<UserRow> mUsers;
    std::vector<InstallationRow> mInstallations;
    std::vector<MapRow> mMaps;
    int mChosenUser = -1;
    int mChosenInstallation = -1;
};
