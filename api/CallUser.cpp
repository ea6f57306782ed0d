/*
 * Settles which user a call works for: the named one once its name is checked, or Steam's default.
 */
#include "CallUser.h"

#include "CorStorePrefs.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "StatusDetail.h"
#include "SteamUsers.h"
#include "Utf8Boundary.h"
#include "corworks.h"

int FindCallUser(const char* utf8User, AnsiText& user)
{
    if (!utf8User) {
        user = AnsiText(DefaultSteamUser());
        if (!user.empty())
            return COR_OK;
        // With no default user, the Steam folder decides the status: an empty one means no Steam,
        // otherwise Steam has no user to offer.
        return TakeOwnedString(CorStorePrefs::GetSteamFolder()).empty() ? COR_NO_STEAM : COR_UNKNOWN_USER;
    }
    if (!ArgumentToAnsi(utf8User, user))
        return COR_NOT_IN_CODE_PAGE;
    // The user name becomes a folder of the install-data tree.
    if (!IsPlainFolderName(user.c_str()) || !FitsPathLength({user.c_str()})) {
        SetStatusDetail(COR_UNKNOWN_USER, utf8User);
        return COR_UNKNOWN_USER;
    }
    return COR_OK;
}
