/* A program of another folder that loads corworks.dll by the full path it is
 * given, with plain LoadLibrary as Go's and C#'s loaders do, and asks it
 * something that storeprefs.dll answers: the Steam folder. Prints it. */
#include <stdio.h>
#include <windows.h>

typedef int (*CorGetVersionCall)(void);
typedef int (*CorGetSteamFolderCall)(char** folder);
typedef void (*CorFreeCall)(char* text);

int main(int argc, char** argv)
{
    HMODULE library;
    CorGetVersionCall getVersion;
    CorGetSteamFolderCall getSteamFolder;
    CorFreeCall release;
    char* folder = NULL;
    int status;
    if (argc != 2) {
        fprintf(stderr, "usage: load_by_path <full path of corworks.dll>\n");
        return 2;
    }
    library = LoadLibraryA(argv[1]);
    if (!library) {
        fprintf(stderr, "LoadLibrary failed: error %lu\n", GetLastError());
        return 1;
    }
    getVersion = (CorGetVersionCall)(void (*)(void))GetProcAddress(library, "CorGetVersion");
    getSteamFolder = (CorGetSteamFolderCall)(void (*)(void))GetProcAddress(library, "CorGetSteamFolder");
    release = (CorFreeCall)(void (*)(void))GetProcAddress(library, "CorFree");
    if (!getVersion || !getSteamFolder || !release) {
        fprintf(stderr, "an export is missing\n");
        return 1;
    }
    status = getSteamFolder(&folder);
    printf("version %x\nsteam %d %s\n", (unsigned)getVersion(), status, folder ? folder : "");
    release(folder);
    return status == 0 ? 0 : 1;
}
