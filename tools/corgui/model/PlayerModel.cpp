#include "PlayerModel.h"

#include "LibraryList.h"
#include "ModTypeNames.h"
#include "StatusWords.h"
#include "corworks.h"

namespace {

template <typename Row>
int RowNamed(const std::vector<Row>& rows, const std::string& name)
{
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row].name == name)
            return static_cast<int>(row);
    return -1;
}

} // namespace

std::string PlayerModel::UserName() const
{
    return mChosenUser < 0 ? "" : mUsers[mChosenUser].name;
}

const InstallationRow* PlayerModel::Installation() const
{
    return mChosenInstallation < 0 ? nullptr : &mInstallations[mChosenInstallation];
}

std::string PlayerModel::Reload()
{
    const std::string chosen = UserName();
    mUsers.clear();
    LibraryList users;
    const int status = CorGetSteamUsers(users.Out());
    for (int row = 0; row < users.Count(); ++row)
        mUsers.push_back({users.Text(row, COR_USER_NAME), users.Number(row, COR_USER_IS_DEFAULT) != 0});
    std::string failure = status == COR_OK ? "" : "Could not read Steam's users: " + FailureWords("CorGetSteamUsers", status);
    mChosenUser = RowNamed(mUsers, chosen);
    for (size_t row = 0; row < mUsers.size() && mChosenUser < 0; ++row)
        if (mUsers[row].isDefault)
            mChosenUser = static_cast<int>(row);
    if (mChosenUser < 0 && !mUsers.empty())
        mChosenUser = 0;
    const std::string installations = ReadInstallations();
    return failure.empty() ? installations : failure;
}

std::string PlayerModel::ChooseUser(int row)
{
    if (row < 0 || row >= static_cast<int>(mUsers.size()) || row == mChosenUser)
        return "";
    mChosenUser = row;
    mChosenInstallation = -1;
    return ReadInstallations();
}

std::string PlayerModel::ChooseInstallation(int row)
{
    if (row >= static_cast<int>(mInstallations.size()))
        row = -1;
    mChosenInstallation = row;
    return ReadMaps();
}

std::string PlayerModel::ChooseInstallationNamed(const std::string& name)
{
    return ChooseInstallation(RowNamed(mInstallations, name));
}

std::string PlayerModel::ReadInstallations()
{
    const InstallationRow* chosen = Installation();
    const std::string chosenName = chosen ? chosen->name : "";
    mInstallations.clear();
    mChosenInstallation = -1;
    mMaps.clear();
    if (mChosenUser < 0)
        return "";
    LibraryList list;
    const int status = CorListInstallations(UserName().c_str(), list.Out());
    for (int row = 0; row < list.Count(); ++row)
        mInstallations.push_back({list.Text(row, COR_INSTALLATION_NAME), list.Text(row, COR_INSTALLATION_GAME),
                                  ModTypeName(list.Number(row, COR_INSTALLATION_MOD_TYPE)),
                                  list.Text(row, COR_INSTALLATION_DATE), list.Text(row, COR_INSTALLATION_FOLDER),
                                  list.Text(row, COR_INSTALLATION_STATE)});
    if (status != COR_OK)
        return "Could not list the installations: " + FailureWords("CorListInstallations", status);
    return ChooseInstallationNamed(chosenName);
}

std::string PlayerModel::ReadMaps()
{
    mMaps.clear();
    const InstallationRow* chosen = Installation();
    if (!chosen)
        return "";
    LibraryList list;
    const int status = CorListMaps(UserName().c_str(), chosen->name.c_str(), list.Out());
    for (int row = 0; row < list.Count(); ++row) {
        const std::string played = list.Text(row, COR_MAP_PLAYED);
        mMaps.push_back({list.Text(row, COR_MAP_NAME), list.Text(row, COR_MAP_PATH), played.empty() ? "never" : played,
                         static_cast<int>(list.Number(row, COR_MAP_RATING))});
    }
    if (status != COR_OK)
        return "Could not list the maps of " + chosen->name + ": " + FailureWords("CorListMaps", status);
    return "";
}

std::string PlayerModel::UninstallQuestion() const
{
    const InstallationRow* chosen = Installation();
    if (!chosen)
        return "";
    std::string question = "Uninstall " + chosen->name + " (" + chosen->kind + " for " + chosen->game + ")?\n\n";
    // A folder that the install made goes whole, with what the game saved
    // into it since: the question must not promise that anything there stays.
    question += chosen->folder.empty()
                    ? "Its files are removed from the game's folders"
                    : "The files it placed in " + chosen->folder +
                          " are removed (the whole folder when the install made it, with what the game saved there)";
    return question + ", and its played dates and ratings are forgotten.";
}

std::string PlayerModel::Report(const std::string& status, const std::string& error) const
{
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
