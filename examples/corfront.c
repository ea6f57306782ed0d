/* corfront: a front end of corworks.dll in C99, written against the release
 * bundle alone. It shows the calls of one task each: UTF-8 strings, lists
 * read through CorList and released with CorFreeList, options structs whose
 * first field is their size, a progress callback that can cancel, and
 * CorStatusText for every failure.
 *
 *   corfront list                 the Steam users and games, and the default
 *                                 user's installations with their maps
 *   corfront install <archive>    installs it for the default user; a file
 *                                 named STOP beside the archive cancels it
 *   corfront uninstall <name>     removes an installation of the default user
 *
 * Exit status: 0 done, 1 failed (a line on standard error), 2 usage.
 * Build it in the bundle's folder and run it there, beside corworks.dll:
 *   x86_64-w64-mingw32-gcc -std=c99 -Iinclude examples/corfront.c -Llib -lcorworks -o corfront.exe
 *   cl /Iinclude examples\corfront.c lib\corworks.lib           (MSVC) */
#include <stdio.h>
#include <string.h>

#include <windows.h>

#include "corworks.h"

/* Room for any path the library accepts (fewer than MAX_PATH characters),
 * at up to three UTF-8 bytes a character. */
enum { UTF8_PATH_SIZE = MAX_PATH * 3 };

static int Failed(const char* function, int status)
{
    char* subject = NULL;
    CorLastStatus(&subject); /* what the failure concerns, such as a path */
    fprintf(stderr, "corfront: %s: %s%s%s\n", function, CorStatusText(status, function), subject ? ": " : "",
            subject ? subject : "");
    CorFree(subject);
    return 1;
}

/* Arguments arrive in the ANSI code page; the library reads UTF-8. 0 for
 * an argument of MAX_PATH characters or more, which no path can be. */
static int ToUtf8(const char* argument, char utf8[UTF8_PATH_SIZE])
{
    wchar_t wide[MAX_PATH];
    return MultiByteToWideChar(CP_ACP, 0, argument, -1, wide, MAX_PATH) > 0 &&
           WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, UTF8_PATH_SIZE, NULL, NULL) > 0;
}

/* ---- list ---- */

static int ListUsersAndGames(void)
{
    CorList* users = NULL;
    CorList* games = NULL;
    int status = CorGetSteamUsers(&users);
    int row;
    if (status != COR_OK)
        return Failed("CorGetSteamUsers", status);
    printf("Steam users:\n");
    for (row = 0; row < CorListCount(users); ++row)
        printf("  %s%s\n", CorListText(users, row, COR_USER_NAME),
               CorListNumber(users, row, COR_USER_IS_DEFAULT) ? " (default)" : "");
    CorFreeList(users);

    status = CorGetGames(&games);
    if (status != COR_OK)
        return Failed("CorGetGames", status);
    printf("Installed games:\n");
    for (row = 0; row < CorListCount(games); ++row)
        if (CorListNumber(games, row, COR_GAME_IS_INSTALLED))
            printf("  %-10s %s\n", CorListText(games, row, COR_GAME_NAME),
                   CorListText(games, row, COR_GAME_MAPS_FOLDER));
    CorFreeList(games);
    return 0;
}

static int ListMaps(const char* installed)
{
    CorList* maps = NULL;
    const int status = CorListMaps(NULL, installed, &maps);
    int row;
    if (status != COR_OK)
        return Failed("CorListMaps", status);
    for (row = 0; row < CorListCount(maps); ++row) {
        const char* played = CorListText(maps, row, COR_MAP_PLAYED);
        printf("    %s, %s, rated %d\n", CorListText(maps, row, COR_MAP_NAME), played[0] ? played : "never played",
               (int)CorListNumber(maps, row, COR_MAP_RATING));
    }
    CorFreeList(maps);
    return 0;
}

static int List(void)
{
    CorList* installations = NULL;
    int failed = ListUsersAndGames();
    int status;
    int row;
    if (failed)
        return failed;
    status = CorListInstallations(NULL, &installations); /* NULL: the default user */
    if (status != COR_OK)
        return Failed("CorListInstallations", status);
    printf("Installations:\n");
    for (row = 0; row < CorListCount(installations) && !failed; ++row) {
        const char* name = CorListText(installations, row, COR_INSTALLATION_NAME);
        const char* state = CorListText(installations, row, COR_INSTALLATION_STATE);
        /* "incomplete" (its install did not finish) or "missing" (its folder is gone): it cannot be played */
        const int runnable = strcmp(state, "installed") == 0;
        printf("  %s (%s, installed %s%s%s)\n", name, CorListText(installations, row, COR_INSTALLATION_GAME),
               CorListText(installations, row, COR_INSTALLATION_DATE), runnable ? "" : "; ", runnable ? "" : state);
        failed = ListMaps(name);
    }
    CorFreeList(installations);
    return failed;
}

/* ---- install ---- */

typedef struct InstallWatch {
    char stopFile[MAX_PATH * 2]; /* "STOP" beside the archive, in the ANSI code page */
    int phase;                   /* the last phase printed */
} InstallWatch;

static const char* PhaseName(int phase)
{
    static const char* const names[] = {"working", "listing the archive", "extracting", "placing files",
                                        "finishing"};
    return phase >= COR_PHASE_LISTING && phase <= COR_PHASE_FINISHING ? names[phase] : names[0];
}

/* Runs on the calling thread, inside CorInstall. */
static int OnProgress(const CorProgress* progress, void* context)
{
    InstallWatch* watch = (InstallWatch*)context;
    FILE* stop;
    if (progress->phase != watch->phase) {
        watch->phase = progress->phase;
        printf("  %s\n", PhaseName(progress->phase));
        fflush(stdout);
    }
    stop = fopen(watch->stopFile, "rb");
    if (!stop)
        return 0;
    fclose(stop);
    return 1; /* the call stops at its next safe point and returns COR_CANCELLED */
}

static void SetStopFile(InstallWatch* watch, const char* archive)
{
    const char* slash = strrchr(archive, '\\');
    const char* forward = strrchr(archive, '/');
    size_t folder = 0;
    if (forward && (!slash || forward > slash))
        slash = forward;
    if (slash)
        folder = (size_t)(slash - archive) + 1;
    snprintf(watch->stopFile, sizeof watch->stopFile, "%.*sSTOP", (int)folder, archive);
}

static int Install(const char* archive)
{
    char utf8Archive[UTF8_PATH_SIZE];
    InstallWatch watch = {{0}, 0};
    CorInstallOptions options = {.size = sizeof options}; /* the rest: null, the defaults */
    char* installed = NULL;
    int status;
    if (!ToUtf8(archive, utf8Archive))
        return Failed("CorInstall", COR_PATH_TOO_LONG);
    SetStopFile(&watch, archive);
    options.archive = utf8Archive;
    options.progress = OnProgress;
    options.context = &watch;
    printf("installing %s\n", utf8Archive);
    status = CorInstall(&options, &installed);
    if (status == COR_OK)
        printf("installed %s\n", installed);
    CorFree(installed); /* null is ignored */
    return status == COR_OK ? 0 : Failed("CorInstall", status);
}

/* ---- uninstall ---- */

static int Uninstall(const char* name)
{
    char utf8Name[UTF8_PATH_SIZE];
    CorInstallationOptions options = {.size = sizeof options};
    int status;
    if (!ToUtf8(name, utf8Name))
        return Failed("CorUninstall", COR_PATH_TOO_LONG);
    options.installed = utf8Name;
    status = CorUninstall(&options);
    if (status != COR_OK)
        return Failed("CorUninstall", status);
    printf("uninstalled %s\n", utf8Name);
    return 0;
}

int main(int argc, char** argv)
{
    const UINT consoleCodePage = GetConsoleOutputCP();
    int result = 2;
    if (CorGetVersion() != CORWORKS_VERSION_NUMBER) {
        fprintf(stderr, "corfront: corworks.dll is not version %s\n", CORWORKS_VERSION_STRING);
        return 1;
    }
    SetConsoleOutputCP(CP_UTF8); /* the library's texts are UTF-8 */
    if (argc == 2 && strcmp(argv[1], "list") == 0)
        result = List();
    else if (argc == 3 && strcmp(argv[1], "install") == 0)
        result = Install(argv[2]);
    else if (argc == 3 && strcmp(argv[1], "uninstall") == 0)
        result = Uninstall(argv[2]);
    else
        fprintf(stderr, "usage: corfront list | install <archive> | uninstall <installed name>\n");
    if (consoleCodePage) /* 0: no console, only files or pipes */
        SetConsoleOutputCP(consoleCodePage);
    return result;
}
