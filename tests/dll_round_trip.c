/* A front end in miniature: reaches corworks.dll through its import library
 * and include/ alone, and takes one archive through install, list, maps,
 * rate and uninstall.
 * dll_round_trip <archive> <user> <installed name> <map file name> */
#include <stdio.h>
#include <string.h>

#include "corworks.h"

/* Prints only on failure and hands the value back, so checks can be chained with || and stop at
   the first that fails. */
static int Check(int holds, const char* what)
{
    if (!holds)
        fprintf(stderr, "dll_round_trip: %s\n", what);
    return holds;
}

static int IsListed(const char* user, const char* installed)
{
    char** names = NULL;
    int found = 0;
    const int count = GetListOfInstalledArchives(&names, user);
    int i;
    /* A count of 0 or below skips the loop and leaves found at 0. The comparison is
       case-sensitive. */
    for (i = 0; i < count; ++i)
        found = found || strcmp(names[i], installed) == 0;
    FreeCorLineList(names);
    return found;
}

/* The rating of the map record named map, or -1 when there is none. */
static int RatingOf(const char* user, const char* installed, const char* map)
{
    InstalledMapRecord* maps = NULL;
    const int count = GetListOfMapsForArchive(user, installed, &maps);
    int rating = -1;
    int i;
    /* mapName is tested first because strcmp must not get a null pointer. If two records share the
       name, the rating of the last one counts. */
    for (i = 0; i < count; ++i)
        if (maps[i].mapName && strcmp(maps[i].mapName, map) == 0)
            rating = maps[i].rating;
    FreeCorMapList(maps, count);
    return rating;
}

static int Failed(const char* function, int status)
{
    fprintf(stderr, "dll_round_trip: %s returned %d (%s)\n", function, status, CorStatusText(status, function));
    return 1;
}

/* Exits with 2 for a wrong number of arguments, 1 at the first step that fails and 0 after the
   whole trip. */
int main(int argc, char** argv)
{
    const char* archive;
    const char* user;
    const char* installed;
    const char* map;
    int status;

    if (argc != 5)
        return 2;
    archive = argv[1];
    user = argv[2];
    installed = argv[3];
    map = argv[4];
    if (!Check(CorGetVersion() == CORWORKS_VERSION_NUMBER, "the DLL is not the header's version"))
        return 1;

    status = InstallArchive(archive, user, NULL, NULL, NULL);
    if (status != COR_OK)
        return Failed("InstallArchive", status);
    /* Comparing with 0 checks two things at once: the record exists, as a missing one would give
       -1, and it has no rating yet. */
    if (!Check(IsListed(user, installed), "the installation is not listed") ||
        !Check(RatingOf(user, installed, map) == 0, "the map is not listed unrated"))
        return 1;

    /* 7 differs from the 0 seen before, so a call that reports success without storing the rating
       is caught by the next check. */
    status = SetRatingForMap(installed, map, user, 7);
    if (status != COR_OK)
        return Failed("SetRatingForMap", status);
    if (!Check(RatingOf(user, installed, map) == 7, "the rating did not arrive"))
        return 1;

    status = UninstallArchive(installed, user);
    if (status != COR_OK)
        return Failed("UninstallArchive", status);
    /* The second uninstall runs only once the list check has passed, and it must report that
       nothing is installed instead of COR_OK. */
    if (!Check(!IsListed(user, installed), "the installation is still listed") ||
        !Check(UninstallArchive(installed, user) == COR_UNINSTALL_NOT_INSTALLED, "uninstalled twice"))
        return 1;
    printf("dll_round_trip: installed, listed, rated and uninstalled %s\n", installed);
    return 0;
}
