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
    std::string game; // the short name, as the library lists it
    std::string title; // the game's title
    std::string kind; // "Map pack", "Mod", ... in the player's words
    long long modType = 0;
    std::string date; // "YYYY-MM-DD hh:mm"
    std::string folder;
    std::string state; // "installed", "incomplete" (the install did not finish) or "missing" (its folder is gone)
    long long size = -1; // bytes placed and written; -1 when its install recorded none
};

struct MapRow {
    std::string name;
    std::string path;
    std::string played; // "never" when never played
    int rating = 0; // the stored byte, 0 to 255
    int Stars() const;
};

// The columns each list sorts by, and the way.
enum InstallationColumn { kByName, kByGame, kByKind, kByDate, kByState, kBySize, kInstallationColumns };
enum MapColumn { kByMapName, kByPlayed, kByRating, kMapColumns };
struct SortOrder {
    int column = 0;
    bool descending = false;
    bool operator==(const SortOrder& other) const { return column == other.column && descending == other.descending; }
};

class PlayerModel {
public:
    // Reads everything again; "" when all could be read, else what failed.
    std::string Reload();
    // Choosing a user reads that user's installations; an installation, its maps.
    std::string ChooseUser(int row);
    std::string ChooseInstallation(int row);
    std::string ChooseInstallationNamed(const std::string& name);
    // Lists only the installations whose name, game or kind holds the text,
    // or one of whose maps does, and of those only the matching maps (all
    // of them when the installation itself matched); "" lists everything.
    std::string Filter(const std::string& text);
    // A click on a column: sorts by it, the other way when it already sorts by it.
    void SortInstallationsBy(int column);
    void SortMapsBy(int column);
    // An order remembered from an earlier start; a column out of range is ignored.
    void SetSortOrders(SortOrder installations, SortOrder maps);
    SortOrder InstallationOrder() const { return mInstallationOrder; }
    SortOrder MapOrder() const { return mMapOrder; }

    const std::vector<UserRow>& Users() const { return mUsers; }
    const std::vector<InstallationRow>& Installations() const { return mInstallations; }
    const std::vector<MapRow>& Maps() const { return mMaps; }
    int ChosenUser() const { return mChosenUser; }
    int ChosenInstallation() const { return mChosenInstallation; }
    // "" when there is none.
    std::string UserName() const;
    const InstallationRow* Installation() const;

    // What the window asks before an uninstall: it names the installation
    // and the folder whose placed files go, or, when another user has it
    // installed too, that its files stay.
    std::string UninstallQuestion() const;
    // What the window shows where a list has nothing to show, "" when it has
    // rows: the first start's hint, the filter that matched nothing, what
    // Play does with a mod that lists no maps.
    std::string InstallationsNote() const;
    std::string MapsNote() const;
    // A plain-text picture of what is listed, with the status line and the
    // error shown: what the window shows, for a test to read.
    std::string Report(const std::string& status, const std::string& error) const;

private:
    // The other users with an installation of the same files as the chosen one.
    std::vector<std::string> UsersSharingChosen() const;
    std::string ReadInstallations();
    std::string ReadMaps();
    bool Matches(const InstallationRow& row) const;
    void SortInstallations();
    void SortMaps();

    std::vector<UserRow> mUsers;
    std::vector<InstallationRow> mInstallations;
    std::vector<MapRow> mMaps;
    int mChosenUser = -1;
    int mChosenInstallation = -1;
    std::string mFilter;
    // The installation the player chose last, chosen again when a filter that hid it lets it through.
    std::string mWanted;
    // Whether the chosen installation matched the filter by its own words, so that all its maps show.
    bool mChosenMatchedWhole = true;
    SortOrder mInstallationOrder;
    SortOrder mMapOrder;
};
