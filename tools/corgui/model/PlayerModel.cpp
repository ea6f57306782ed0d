/*
 * Builds what the window lists, in a chain: a user is chosen, that user's installations are read,
 * one of them is chosen, its maps are read. Reload, ChooseUser and Filter all go through
 * ReadInstallations, which leads on to ReadMaps when the wanted installation is found. Choices are
 * held as row numbers, with -1 for none, so every reread or sort finds the chosen row again by
 * name. Methods that read the library return "" or the words of a failure. The sort orders and the
 * filter are kept in the model and applied again at each read.
 */
#include "PlayerModel.h"

#include <algorithm>

#include "AsciiCase.h"
#include "LibraryList.h"
#include "NaturalOrder.h"
#include "PlayerWords.h"
#include "StatusWords.h"
#include "corworks.h"

namespace {

// Never played sorts before every date, as the oldest play would.
int ComparePlayed(const MapRow& a, const MapRow& b)
{
    // "never" is the word ReadMaps puts in for an empty date. When only a is "never" the result is
    // 0 - 1 = -1, so a comes first; when both are, it is 0 and the name decides.
    const bool aNever = a.played == "never", bNever = b.played == "never";
    if (aNever || bNever)
        return static_cast<int>(bNever) - static_cast<int>(aNever);
    return a.played.compare(b.played);
}

// The words of the installation itself, without its maps.
bool OwnWordsMatch(const InstallationRow& row, const std::string& filter)
{
    for (const std::string* words : {&row.name, &row.title, &row.game, &row.kind})
        if (ContainsFolded(*words, filter))
            return true;
    // Matches and ReadMaps both ask this, so that an installation found by its own words shows all
    // its maps and one found through a map shows only the matching ones.
    return false;
}

int CompareInstallations(const InstallationRow& a, const InstallationRow& b, int column)
{
    switch (column) {
    case kByGame: return NaturalCompare(a.title, b.title);
    case kByKind: return NaturalCompare(a.kind, b.kind);
    // The dates are written as "YYYY-MM-DD hh:mm", so their order as text is their order in time.
    case kByDate: return a.date.compare(b.date);
    case kByState: return a.state.compare(b.state);
    // Compared rather than subtracted, because a difference of two long long sizes may not fit the
    // int returned. An unknown size is -1 and so comes before every known one when ascending.
    case kBySize: return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
    // kByName ends here: 0 leaves the decision to the comparison by name in SortRows.
    default: return 0;
    }
}

int CompareMaps(const MapRow& a, const MapRow& b, int column)
{
    switch (column) {
    case kByPlayed: return ComparePlayed(a, b);
    // Ratings are bytes from 0 to 255, so the difference cannot overflow.
    case kByRating: return a.rating - b.rating;
    default: return 0;
    }
}

// Sorts by the column, then by name, the whole order turned for descending.
template <typename Row, typename Compare>
void SortRows(std::vector<Row>& rows, SortOrder order, Compare compare)
{
    // The comparison must be strict, or std::stable_sort has undefined behaviour: for two equal
    // rows sign is 0, and both directions answer false.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        int sign = compare(a, b, order.column);
        if (sign == 0)
            sign = NaturalCompare(a.name, b.name);
        // Descending turns the comparison by name as well: of two maps with the same rating,
        // huge_10 then comes before huge_2.
        return order.descending ? sign > 0 : sign < 0;
    });
}

SortOrder Clicked(SortOrder order, int column)
{
    // A second click on the same column turns the direction; a click on another column starts
    // ascending.
    if (order.column == column)
        order.descending = !order.descending;
    else
        order = {column, false};
    return order;
}

template <typename Row>
int RowNamed(const std::vector<Row>& rows, const std::string& name)
{
    // The name must match exactly, case included, and the first such row wins. The -1 for no match
    // is also the model's value for nothing chosen, so callers store the result directly.
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row].name == name)
            return static_cast<int>(row);
    return -1;
}

} // namespace

int MapRow::Stars() const
{
    return StarsOfRating(rating);
}

std::string PlayerModel::UserName() const
{
    return mChosenUser < 0 ? "" : mUsers[mChosenUser].name;
}

const InstallationRow* PlayerModel::Installation() const
{
    // The pointer goes into mInstallations: a reread or a sort leaves it dangling or on another
    // row, so take it anew after either.
    return mChosenInstallation < 0 ? nullptr : &mInstallations[mChosenInstallation];
}

std::string PlayerModel::Reload()
{
    // The name must be copied before mUsers is cleared, since mChosenUser is only a row number and
    // means nothing for the new list.
    const std::string chosen = UserName();
    mUsers.clear();
    LibraryList users;
    const int status = CorGetSteamUsers(users.Out());
    for (int row = 0; row < users.Count(); ++row)
        mUsers.push_back({users.Text(row, COR_USER_NAME), users.Number(row, COR_USER_IS_DEFAULT) != 0});
    // The words are made before ReadInstallations runs, because FailureWords reads the thread's
    // last status, which later library calls can replace.
    std::string failure = status == COR_OK ? "" : "Could not read Steam's users: " + FailureWords("CorGetSteamUsers", status);
    // The choice falls back in three steps: the user chosen before, by name, then the first one
    // marked as default, then the first row. It stays -1 only when there are no users.
    mChosenUser = RowNamed(mUsers, chosen);
    for (size_t row = 0; row < mUsers.size() && mChosenUser < 0; ++row)
        if (mUsers[row].isDefault)
            mChosenUser = static_cast<int>(row);
    if (mChosenUser < 0 && !mUsers.empty())
        mChosenUser = 0;
    // mWanted is untouched by a reload, so the installation chosen before is chosen again by its
    // name.
    const std::string installations = ReadInstallations();
    // The installations are read even when the users' call failed; of two failures the first is
    // the one reported.
    return failure.empty() ? installations : failure;
}

std::string PlayerModel::ChooseUser(int row)
{
    if (row < 0 || row >= static_cast<int>(mUsers.size()) || row == mChosenUser)
        return "";
    mChosenUser = row;
    mChosenInstallation = -1;
    // Without this, an installation of the same name would be chosen for the new user, though the
    // player never chose it there.
    mWanted.clear();
    return ReadInstallations();
}

std::string PlayerModel::ChooseInstallation(int row)
{
    // A row past the end counts as none. A negative row is let through, as every reader of
    // mChosenInstallation tests for below 0.
    if (row >= static_cast<int>(mInstallations.size()))
        row = -1;
    mChosenInstallation = row;
    // Choosing none also forgets the wanted name, so a later reload or filter brings no
    // installation back.
    mWanted = row < 0 ? "" : mInstallations[row].name;
    return ReadMaps();
}

std::string PlayerModel::ChooseInstallationNamed(const std::string& name)
{
    // A name that is not listed gives -1, which clears the choice and mWanted with it.
    return ChooseInstallation(RowNamed(mInstallations, name));
}

std::string PlayerModel::ReadInstallations()
{
    const std::string chosenName = mWanted;
    mInstallations.clear();
    // The old row number must go before SortInstallations runs below, which would otherwise use it
    // as an index into the new list.
    mChosenInstallation = -1;
    mMaps.clear();
    if (mChosenUser < 0)
        return "";
    LibraryList list;
    const int status = CorListInstallations(UserName().c_str(), list.Out());
    for (int row = 0; row < list.Count(); ++row) {
        InstallationRow installation;
        installation.name = list.Text(row, COR_INSTALLATION_NAME);
        installation.game = list.Text(row, COR_INSTALLATION_GAME);
        installation.title = GameTitle(installation.game);
        installation.modType = list.Number(row, COR_INSTALLATION_MOD_TYPE);
        installation.kind = KindWords(installation.modType);
        installation.date = list.Text(row, COR_INSTALLATION_DATE);
        installation.folder = list.Text(row, COR_INSTALLATION_FOLDER);
        installation.state = list.Text(row, COR_INSTALLATION_STATE);
        installation.size = list.Number(row, COR_INSTALLATION_SIZE);
        // The name, title, game and kind must be filled in by now, since Matches searches them.
        if (Matches(installation))
            mInstallations.push_back(std::move(installation));
    }
    // Sorting comes before choosing, so that the row found for the wanted name is the final one.
    SortInstallations();
    // After a failure the rows that were read stay listed, but none is chosen; mWanted is kept for
    // the next read.
    if (status != COR_OK)
        return "Could not list the installations: " + FailureWords("CorListInstallations", status);
    // Tested here because ChooseInstallationNamed would empty mWanted for a name that is not
    // listed.
    if (RowNamed(mInstallations, chosenName) < 0)
        return ""; // hidden by the filter, or gone: still wanted should the filter let it through
    return ChooseInstallationNamed(chosenName);
}

bool PlayerModel::Matches(const InstallationRow& row) const
{
    // The installation's own words are tried first, since they cost no library call; the maps are
    // listed only when those words do not match.
    if (mFilter.empty() || OwnWordsMatch(row, mFilter))
        return true;
    LibraryList maps;
    CorListMaps(UserName().c_str(), row.name.c_str(), maps.Out());
    for (int map = 0; map < maps.Count(); ++map)
        if (ContainsFolded(maps.Text(map, COR_MAP_NAME), mFilter))
            return true;
    return false;
}

std::string PlayerModel::Filter(const std::string& text)
{
    if (text == mFilter)
        return "";
    mFilter = text;
    return ReadInstallations();
}

void PlayerModel::SortInstallations()
{
    // Sorting moves the rows under mChosenInstallation: if "b" is chosen in row 0 and "a" sorts
    // before it, the choice must become row 1. The name is copied to find it again.
    const std::string chosen = Installation() ? Installation()->name : "";
    SortRows(mInstallations, mInstallationOrder, CompareInstallations);
    mChosenInstallation = RowNamed(mInstallations, chosen);
}

void PlayerModel::SortMaps()
{
    SortRows(mMaps, mMapOrder, CompareMaps);
}

void PlayerModel::SortInstallationsBy(int column)
{
    SetSortOrders(Clicked(mInstallationOrder, column), mMapOrder);
}

void PlayerModel::SortMapsBy(int column)
{
    SetSortOrders(mInstallationOrder, Clicked(mMapOrder, column));
}

void PlayerModel::SetSortOrders(SortOrder installations, SortOrder maps)
{
    // An order with a column out of range is dropped whole, its direction included, and the order
    // in use stays. The two orders are judged apart, so one bad column does not cost the other.
    if (installations.column >= 0 && installations.column < kInstallationColumns)
        mInstallationOrder = installations;
    if (maps.column >= 0 && maps.column < kMapColumns)
        mMapOrder = maps;
    SortInstallations();
    SortMaps();
}

std::string PlayerModel::ReadMaps()
{
    // Cleared before the test for a choice, so that with nothing chosen no maps of the former
    // installation remain.
    mMaps.clear();
    const InstallationRow* chosen = Installation();
    if (!chosen)
        return "";
    LibraryList list;
    const int status = CorListMaps(UserName().c_str(), chosen->name.c_str(), list.Out());
    // Set before the loop that uses it, and read later by MapsNote. The filter "pack" matches the
    // kind "Map pack", so all the maps show; a filter that only map names hold leaves just those
    // maps.
    mChosenMatchedWhole = mFilter.empty() || OwnWordsMatch(*chosen, mFilter);
    for (int row = 0; row < list.Count(); ++row) {
        const std::string name = list.Text(row, COR_MAP_NAME);
        if (!mChosenMatchedWhole && !ContainsFolded(name, mFilter))
            continue;
        const std::string played = list.Text(row, COR_MAP_PLAYED);
        mMaps.push_back({name, list.Text(row, COR_MAP_PATH), played.empty() ? "never" : played,
                         static_cast<int>(list.Number(row, COR_MAP_RATING))});
    }
    SortMaps();
    if (status != COR_OK)
        return "Could not list the maps of " + chosen->name + ": " + FailureWords("CorListMaps", status);
    return "";
}

std::vector<std::string> PlayerModel::UsersSharingChosen() const
{
    std::vector<std::string> sharing;
    const InstallationRow* chosen = Installation();
    if (!chosen)
        return sharing;
    // Asks the library for the installations of each other user, one call per user, so this runs
    // only when the question is put.
    for (int user = 0; user < static_cast<int>(mUsers.size()); ++user) {
        if (user == mChosenUser)
            continue;
        LibraryList list;
        CorListInstallations(mUsers[user].name.c_str(), list.Out());
        for (int row = 0; row < list.Count(); ++row) {
            // Maps without a folder of their own lie among the game's: the same name places the same files.
            const bool same = chosen->folder.empty()
                                  ? list.Text(row, COR_INSTALLATION_NAME) == chosen->name
                                  : EqualsIgnoringCase(list.Text(row, COR_INSTALLATION_FOLDER), chosen->folder);
            if (same) {
                sharing.push_back(mUsers[user].name);
                // One match is enough: a user is named once, however many rows match.
                break;
            }
        }
    }
    return sharing;
}

std::string PlayerModel::UninstallQuestion() const
{
    const InstallationRow* chosen = Installation();
    if (!chosen)
        return "";
    std::string question = "Uninstall " + chosen->name + " (" + chosen->kind + " for " + chosen->game + ")?\n\n";
    const std::vector<std::string> sharing = UsersSharingChosen();
    if (!sharing.empty()) {
        std::string users;
        for (const std::string& user : sharing)
            users += (users.empty() ? "" : ", ") + user;
        const std::string where = chosen->folder.empty() ? "in the game's folders" : "in " + chosen->folder;
        // With sharing users the question ends here, as the files stay and the words about removal
        // below would be untrue.
        return question + users + (sharing.size() == 1 ? " has" : " have") + " it installed too, so its files " +
               where + " stay. Only " + UserName() + "'s installation goes: its played dates and ratings are "
               "forgotten.";
    }
    // A folder that the install made goes whole, with what the game saved
    // into it since: the question must not promise that anything there stays.
    question += chosen->folder.empty()
                    ? "Its files are removed from the game's folders"
                    : "The files it placed in " + chosen->folder +
                          " are removed (the whole folder when the install made it, with what the game saved there)";
    return question + ", and its played dates and ratings are forgotten.";
}

std::string PlayerModel::InstallationsNote() const
{
    if (!mInstallations.empty() || mChosenUser < 0)
        return "";
    // The filter is tested first, because an empty list under a filter does not mean that nothing
    // is installed.
    if (!mFilter.empty())
        return "No installation and no map matches \"" + mFilter + "\".";
    return "Nothing is installed for " + UserName() + " yet. Drop a map or mod archive here, or choose Install\u2026";
}

std::string PlayerModel::MapsNote() const
{
    const InstallationRow* chosen = Installation();
    if (!chosen || !mMaps.empty())
        return "";
    // This installation passed the filter through one of its maps, so the note shows only when the
    // later listing in ReadMaps did not bring that map.
    if (!mChosenMatchedWhole)
        return "No map of " + chosen->name + " matches \"" + mFilter + "\".";
    if (chosen->modType == eMOD_TYPE_MOD || chosen->modType == eMOD_TYPE_GOLDSRC_MOD ||
        chosen->modType == eMOD_TYPE_BUNDLE)
        return "A mod starts as a whole: Play runs " + chosen->name + " as a game of its own, with its own menu.";
    return chosen->name + " lists no maps.";
}

std::string PlayerModel::Report(const std::string& status, const std::string& error) const
{
    // The lines follow the sorted and filtered lists, so the text changes with the orders and the
    // filter. Ratings are written as the stored byte, not as stars.
    std::string report = "user: " + UserName() + "\n";
    for (const InstallationRow& row : mInstallations)
        report += "installation: " + row.name + " | " + row.game + " | " + row.kind + " | " + row.date + " | " +
                  row.state + "\n";
    const InstallationRow* chosen = Installation();
    report += "chosen: " + (chosen ? chosen->name : std::string()) + "\n";
    for (const MapRow& row : mMaps)
        report += "map: " + row.name + " | " + row.played + " | " + std::to_string(row.rating) + "\n";
    report += "status: " + status + "\n";
    report += "error: " + error + "\n";
    return report;
}
