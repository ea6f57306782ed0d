#include "SteamUsers.h"

#include "CorStorePrefs.h"
#include "OwnedString.h"

std::vector<std::string> SteamUserNames()
{
    int count = 0;
    // storeprefs hands out its arrays made with new[].
    char** users = CorStorePrefs::GetListOfUsers(&count);
    return TakeOwnedStrings(users, count);
}

std::string DefaultSteamUser()
{
    const std::vector<std::string> users = SteamUserNames();
    return users.empty() ? "" : users.front();
}
