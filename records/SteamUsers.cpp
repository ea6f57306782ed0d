#include "SteamUsers.h"

#include "CorStorePrefs.h"
#include "OwnedString.h"

std::vector<std::string> SteamUserNames()
{
    int count = 0;
    char** users = CorStorePrefs::GetListOfUsers(&count);
    std::vector<std::string> names;
    for (int i = 0; users && i < count; ++i)
        names.push_back(TakeOwnedString(users[i]));
    // storeprefs hands out its arrays made with new[].
    delete[] users;
    return names;
}

std::string DefaultSteamUser()
{
    const std::vector<std::string> users = SteamUserNames();
    return users.empty() ? "" : users.front();
}
