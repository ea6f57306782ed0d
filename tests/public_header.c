/* The public header compiled as C99: it must stand alone, and its flat
 * exports must link from C under their plain names. */
#include "corworks.h"

int main(void)
{
    char* maps = GetMapsPathForGame(NULL);
    FreeCorInstalledFile((void**)&maps);
    return GetArchiveType(NULL);
}
