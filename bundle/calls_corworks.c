/* A program built the MSVC way (clang for x86_64-pc-windows-msvc, lld, the
 * bundle's corworks.lib), without a C runtime: it calls two flat exports and
 * exits with 0 when they answer as documented. */
#include "corworks.h"

__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);

void Start(void)
{
    /* A maps folder when Steam and the game are found, else null; either is released. */
    char* maps = GetMapsPathForGame("hl2");
    unsigned int code = maps && !maps[0] ? 1 : 0;
    FreeCorInstalledFile((void**)&maps);
    char* game = 0;
    if (GetArchiveTypeFromPath("C:\\data\\x.7z\\Corvan\\hl2.bundle", &game) != 4 || !game || game[0] != 'h' ||
        game[1] != 'l' || game[2] != '2' || game[3] != 0)
        code |= 2;
    FreeCorInstalledFile((void**)&game);
    ExitProcess(code);
}
