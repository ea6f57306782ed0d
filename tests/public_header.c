/* The public header compiled as C89 and as C99: it must stand alone, name
 * everything a front end needs, and its flat exports must link from C under
 * their plain names. */
#include <stddef.h>

#include "corworks.h"

/* The sizes a caller lays out buffers with, checked at compile time. */
typedef char DateSizeHoldsTheDate[COR_DATE_SIZE == sizeof "YYYY-MM-DD hh:mm" ? 1 : -1];
typedef char PlayedDateIsADate[sizeof(((InstalledMapRecord*)0)->playedDate) == COR_DATE_SIZE ? 1 : -1];
typedef char ModTypesEndBeforeTheCount[eMOD_TYPE_GOLDSRC_MOD + 1 == COR_MOD_TYPE_COUNT ? 1 : -1];

int main(void)
{
    enum eCOR_MOD_TYPE type = eMOD_TYPE_NONE;
    char date[COR_DATE_SIZE];
    char* maps = NULL;
    char* game = NULL;
    const char* text = CorStatusText(COR_UNINSTALL_INCOMPLETE, "UninstallArchive");

    date[0] = '\0';
    if (CorGetVersion() != CORWORKS_VERSION_NUMBER || !text)
        return 1;
    maps = GetMapsPathForGame(NULL);
    FreeCorInstalledFile((void**)&maps);
    FreeCorLineList(NULL);
    FreeCorMapList(NULL, 0);
    type = (enum eCOR_MOD_TYPE)GetArchiveTypeFromInstalledName(NULL, &game, date, NULL);
    return type == eMOD_TYPE_NONE && GetArchiveType(NULL) == eMOD_TYPE_NONE ? 0 : 1;
}
