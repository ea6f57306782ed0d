/* A program built the MSVC way (clang for x86_64-pc-windows-msvc, lld, the
 * bundle's corworks.lib), without a C runtime: it calls flat exports by the
 * header's names alone (no number a caller would have to know) and exits
 * with 0 when they answer as documented. */
#include "corworks.h"

__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);

static int IsText(const char* text, const char* expected)
{
    while (*text && *text == *expected) {
        ++text;
        ++expected;
    }
    return *text == *expected;
}

void Start(void)
{
    /* A maps folder when Steam and the game are found, else null; either is released. */
    char* maps = GetMapsPathForGame("hl2");
    unsigned int code = maps && !maps[0] ? 1 : 0;
    char* game = 0;
    char date[COR_DATE_SIZE];
    char** lines = 0;
    InstalledMapRecord* records = 0;
    int count;
    FreeCorInstalledFile((void**)&maps);
    if (GetArchiveTypeFromPath("C:\\data\\x.7z\\Corvan\\hl2.bundle", &game) != eMOD_TYPE_BUNDLE || !game ||
        !IsText(game, "hl2"))
        code |= 2;
    FreeCorInstalledFile((void**)&game);
    if (CorGetVersion() != CORWORKS_VERSION_NUMBER)
        code |= 4;
    if (!IsText(CorStatusText(COR_MISSING_ARGUMENT, "UninstallArchive"), "a required argument is missing") ||
        UninstallArchive(0, "gordon") != COR_MISSING_ARGUMENT)
        code |= 8;
    date[0] = 0;
    if (GetArchiveTypeFromInstalledName("nothing-here.7z", &game, date, "gordon") != eMOD_TYPE_NONE)
        code |= 16;
    FreeCorInstalledFile((void**)&game);
    count = GetLinesInFile("C:\\windows\\win.ini", &lines);
    FreeCorLineList(lines);
    count = GetListOfMapsForArchive("gordon", "nothing-here.7z", &records);
    FreeCorMapList(records, count);
    ExitProcess(code);
}
