/* The public header compiled as C89 and as C99: it must stand alone, name
 * everything a front end needs, and its flat exports must link from C under
 * their plain names. */
#include <stddef.h>

#include "corworks.h"

/* The sizes a caller lays out buffers with, checked at compile time. */
typedef char DateSizeHoldsTheDate[COR_DATE_SIZE == sizeof "YYYY-MM-DD hh:mm" ? 1 : -1];
typedef char PlayedDateIsADate[sizeof(((InstalledMapRecord*)0)->playedDate) == COR_DATE_SIZE ? 1 : -1];
typedef char ModTypesEndBeforeTheCount[eMOD_TYPE_GOLDSRC_MOD + 1 == COR_MOD_TYPE_COUNT ? 1 : -1];
typedef char CountHoldsSixtyFourBits[sizeof(CorCount) == 8 ? 1 : -1];

/* The second family's callbacks, as a C front end writes them. */
static int KeepGoing(const CorProgress* progress, void* context)
{
    (void)context;
    return progress->phase == COR_PHASE_REMOVING && progress->total == 0;
}

static void IgnoreLine(const char* line, void* context)
{
    (void)line;
    (void)context;
}

/* Each of the second family's structs and functions, called with nothing to
 * work on: 0 when each refuses as it should. */
static int SecondFamily(void)
{
    /* Zeroed as a caller of any compiler does, without <string.h>. */
    CorInstallOptions install = {0};
    CorInstallationOptions uninstall = {0};
    CorDownloadOptions download = {0};
    CorList* list = NULL;
    char* folder = NULL;
    char* installed = NULL;

    install.size = sizeof install;
    install.log = IgnoreLine;
    install.progress = KeepGoing;
    uninstall.size = sizeof uninstall;
    download.size = sizeof download;
    if (CorInstall(&install, &installed) != COR_MISSING_ARGUMENT || installed != NULL)
        return 1;
    if (CorUninstall(&uninstall) != COR_MISSING_ARGUMENT || CorDownload(&download) != COR_MISSING_ARGUMENT)
        return 1;
    if (CorListMaps(NULL, NULL, &list) != COR_MISSING_ARGUMENT || CorListInstallations(NULL, NULL) != COR_MISSING_ARGUMENT)
        return 1;
    if (CorPlay(&uninstall) != COR_MISSING_ARGUMENT || CorVerify(&uninstall, &list) != COR_MISSING_ARGUMENT ||
        CorInspect(&install, &list) != COR_MISSING_ARGUMENT || list != NULL)
        return 1;
    if (CorSetPlayed(NULL, NULL, NULL) != COR_MISSING_ARGUMENT ||
        CorSetRating(NULL, NULL, NULL, 0) != COR_MISSING_ARGUMENT || CorCleanup(NULL) != COR_MISSING_ARGUMENT ||
        CorBackup(NULL, NULL) != COR_MISSING_ARGUMENT || CorRestore(NULL, NULL, 0) != COR_MISSING_ARGUMENT)
        return 1;
    if (CorGetGames(&list) != COR_OK || CorListCount(list) < 1 ||
        CorListNumber(list, 0, COR_GAME_APP_ID) <= 0 || !CorListText(list, 0, COR_GAME_NAME))
        return 1;
    CorFreeList(list);
    list = NULL;
    CorGetSteamUsers(&list);
    CorFreeList(list);
    list = NULL;
    CorGetLibraries(&list);
    CorFreeList(list);
    list = NULL;
    CorGetPrefixes(&list);
    CorFreeList(list);
    CorGetSourceModsFolder(&folder);
    CorFree(folder);
    return 0;
}

int main(void)
{
    enum eCOR_MOD_TYPE type = eMOD_TYPE_NONE;
    char date[COR_DATE_SIZE];
    char* maps = NULL;
    char* game = NULL;
    const char* text = CorStatusText(COR_UNINSTALL_INCOMPLETE, "UninstallArchive");

    date[0] = '\0';
    if (CorGetVersion() != CORWORKS_VERSION_NUMBER || !text || SecondFamily() != 0)
        return 1;
    maps = GetMapsPathForGame(NULL);
    FreeCorInstalledFile((void**)&maps);
    FreeCorLineList(NULL);
    FreeCorMapList(NULL, 0);
    type = (enum eCOR_MOD_TYPE)GetArchiveTypeFromInstalledName(NULL, &game, date, NULL);
    return type == eMOD_TYPE_NONE && GetArchiveType(NULL) == eMOD_TYPE_NONE ? 0 : 1;
}
