#pragma once

/* The C interface of corworks.dll, usable from C (C89 and later), C++ and
 * any language that calls C. corworks.dll is built for 64-bit Windows (x64)
 * only; the struct sizes named below are x64's.
 *
 * Two families: the flat functions first, then the second family (Cor*,
 * from "The second family" on), one call per task, for front ends in any
 * language.
 *
 * Ownership: strings handed in are only read, never kept. What a flat
 * function hands out (returned or stored through an output parameter) is
 * released with FreeCorInstalledFile, one block at a time, or a whole list
 * at once with FreeCorLineList and FreeCorMapList. What the second family
 * hands out is released with CorFree (a string) or CorFreeList (a list), as
 * each function says; so is the subject of CorLastStatus (CorFree). The
 * texts of CorStatusText belong to the library and are never released. The
 * two release functions of a family take different arguments: call the one
 * its function names.
 *
 * Encoding: the flat functions take and give strings, log lines included,
 * in the ANSI code page; the second family in UTF-8 (see there).
 *
 * Games: every argument that names a game (game, gameName, the game of
 * CorInstallOptions) takes its short name, the COR_GAME_NAME column of
 * CorGetGames ("hl", "hl2", "hl2ep1", ...), never a file-name prefix
 * ("hl1-", "hl2-": the COR_PREFIX_TEXT column of CorGetPrefixes).
 *
 * Threads: call the library from one thread at a time (any thread), one call
 * at a time; it starts no threads and takes no locks, and its caches and
 * temporary list files are shared by every call of the process. Callbacks
 * (progress and log) run on the calling thread, inside the call, and must
 * not call the library, save CorStatusText and CorGetVersion: the call they
 * run in is not finished.
 *
 * Statuses: 0 (or a count) is success and -1 a missing argument for every
 * function; the other values of each function are named below, and
 * CorStatusText puts any of them into words. */

#include <stdio.h>

#include "CorExport.h"

/* ---- Version ---- */

/* The version this header belongs to. CorGetVersion tells the version of the
 * DLL actually loaded, as CORWORKS_VERSION_NUMBER: 0xMMmmpp (major, minor,
 * patch). Named CORWORKS_: windows.h already defines COR_VERSION_MAJOR. */
#define CORWORKS_VERSION_MAJOR 1
#define CORWORKS_VERSION_MINOR 0
#define CORWORKS_VERSION_PATCH 0
#define CORWORKS_VERSION_STRING "1.0.0"
#define CORWORKS_VERSION_NUMBER \
    ((CORWORKS_VERSION_MAJOR << 16) | (CORWORKS_VERSION_MINOR << 8) | CORWORKS_VERSION_PATCH)

COR_C_API int CorGetVersion(void);

/* ---- Shared types and sizes ---- */

/* The kinds of content an archive or an installation can be; the numbers are
 * what the exports return and what install markers carry. */
enum eCOR_MOD_TYPE {
    eMOD_TYPE_NONE = 0,
    eMOD_TYPE_MAP = 1,
    eMOD_TYPE_MAP_PACK = 2,
    eMOD_TYPE_MOD = 3,
    eMOD_TYPE_BUNDLE = 4,
    eMOD_TYPE_ARCHIVE_PACK = 5,
    eMOD_TYPE_GOLDSRC_MOD = 6
};

enum {
    /* One more than the highest mod type: 0 <= type < COR_MOD_TYPE_COUNT. */
    COR_MOD_TYPE_COUNT = 7,
    /* A date "YYYY-MM-DD hh:mm" with its terminating zero. */
    COR_DATE_SIZE = 17,
    /* The lines of one record of a record file (GetLinesForInstalledArchiveFromFile):
     * path, played date, rating and two reserved lines. */
    COR_RECORD_LINE_COUNT = 5
};

/* 8 bytes. */
typedef struct InstallProgress {
    int context; /* the caller's own; never read by the library */
    int percent; /* 0 to 100, set before each callback */
} InstallProgress;

/* Called on the caller's thread, inside the call that received it. */
typedef void (*InstallProgressCallback)(InstallProgress* progress);

/* ---- Statuses ---- */

/* Every function: success, and a missing or unusable required argument. */
enum {
    COR_OK = 0,
    COR_MISSING_ARGUMENT = -1
};

/* InstallArchive (-1 also stands for an archive that cannot be installed:
 * nothing to install, no target folder, a path of 260 characters or more). */
enum {
    /* 7-Zip could not list or extract the archive: damaged, or encrypted
     * without the right password. */
    COR_INSTALL_EXTRACT_FAILED = -3,
    /* Some files of the archive did not arrive; the records list what did. */
    COR_INSTALL_INCOMPLETE = -5
};

/* SetMapAsPlayed and SetRatingForMap (-1 also: no record file). */
enum {
    COR_RECORD_NOT_WRITTEN = -2
};

/* UninstallArchive (-1 also: a name or user that would make a path of 260
 * characters or more). */
enum {
    COR_UNINSTALL_NOT_INSTALLED = -2,
    /* Files of the installation are still there (in use, access denied), or
     * nothing shows that what its records name is its own; its records
     * stay, so that it is still listed and can be uninstalled again. */
    COR_UNINSTALL_INCOMPLETE = -3,
    /* Its manifest exists but cannot be read: nothing was removed. */
    COR_UNINSTALL_MANIFEST_UNREADABLE = -4
};

/* DownloadFile: besides 0 and -1, libcurl's error codes (CURLcode), of which
 * these are the ones a user meets most. */
enum {
    COR_DOWNLOAD_HOST_NOT_FOUND = 6,
    COR_DOWNLOAD_NO_CONNECTION = 7,
    COR_DOWNLOAD_HTTP_ERROR = 22,
    COR_DOWNLOAD_WRITE_FAILED = 23,
    COR_DOWNLOAD_TIMED_OUT = 28
};

/* Causes: what lies behind a failed status, for a caller that tells the user
 * what to do. CorLastStatus gives the cause of the last call of the calling
 * thread to InstallArchive, UninstallArchive or DownloadFile; the statuses those functions
 * return keep their meaning (DownloadFile also returns COR_TARGET_BUSY
 * itself). The functions of the second family return these causes
 * themselves, each those its comment names. CorStatusText puts each cause
 * into words. */
enum {
    /* The call was asked to stop: a progress callback of the second family
     * (CorProgressCallback) returned non-zero. The flat functions' callbacks
     * return nothing, so those calls cannot be stopped and never return it.
     * CorInstall explains what a stopped install leaves; a download keeps
     * what arrived for the next call to resume. */
    COR_CANCELLED = -20,
    COR_UNKNOWN_GAME = -21,       /* neither the archive's name nor its content tells a known game, or the game named is none */
    COR_GAME_NOT_INSTALLED = -22, /* Steam has no folder for the archive's game */
    COR_NOTHING_TO_INSTALL = -23, /* the archive holds nothing that the game reads */
    COR_ARCHIVE_DAMAGED = -24,    /* no archive, or a damaged or cut-off one */
    COR_PASSWORD_NEEDED = -25,    /* encrypted files, and no password was given */
    COR_HEADERS_ENCRYPTED = -26,  /* even the list of files is encrypted, and no password was given */
    COR_WRONG_PASSWORD = -27,
    /* The archive's path or a placed one would reach 260 characters; the
     * subject is that path. */
    COR_PATH_TOO_LONG = -28,
    COR_UNKNOWN_USER = -29,       /* the user name is no plain folder name */
    COR_NO_STEAM = -30,           /* no Steam installation was found */
    COR_TARGET_BUSY = -31,        /* another download is writing the same file */
    /* The folder the archive would go to is one uninstalling would not
     * remove again (such as a path with a short 8.3 name); the subject
     * names it and why. Nothing was written. */
    COR_TARGET_NOT_REMOVABLE = -32,
    /* The installation's manifest cannot be read, so nothing shows what it
     * placed: nothing was removed; the subject says which file. */
    COR_MANIFEST_UNREADABLE = -33,
    /* The installed name belongs to an installation of another archive
     * (another file or size); the subject is that name. */
    COR_NAME_TAKEN = -34,
    /* The archive's name tells no game, and its content points at several
     * games Steam has installed, or only at games it has not: nothing was
     * written; the subject names the candidates and their evidence, for
     * naming the game. */
    COR_GAME_UNDECIDED = -35,
    /* A file it would place into the folder that every installation of its
     * game shares (a GoldSrc multiplayer game's <content>_addon) is one that
     * another installation or the game placed: nothing was written; the
     * subject names the file and who placed it. */
    COR_FILE_TAKEN = -36
};

/* The cause of the last call of the calling thread to InstallArchive,
 * UninstallArchive or DownloadFile (see above), or to a function of the
 * second family: 0 after a success or when no cause is known. subject
 * (optional) receives what the cause concerns, such as the path that is too
 * long or the prefix that names no game, as a new string released with
 * CorFree, or null when there is none. */
COR_C_API int CorLastStatus(char** subject);

/* What status means as the result of function (an export's name, such as
 * "InstallArchive" or "CorUninstall"), as one English sentence in ASCII
 * without a final full stop. A function of the second family gets words for
 * the statuses it returns and "unknown status" for any other; a null or
 * unknown function gets the texts that hold for every function, and
 * "unknown status" for the rest. The text belongs to the library and lives
 * as long as it: never release it. */
COR_C_API const char* CorStatusText(int status, const char* function);

/* Install log: the stream the caller opened, or null for no log; lines in
 * the ANSI code page. A FILE* of the C runtime msvcrt.dll only (MinGW's);
 * the second family takes a log file name or a callback instead. */
COR_C_API FILE* GetCorInstallLogFilePtr(void);
COR_C_API void SetCorInstallLogFilePtr(FILE* log);

/* The maps folder of an installed game, or null. */
COR_C_API char* GetMapsPathForGame(const char* game);

/* ---- Install records, map list, plays and ratings ---- */

/* One record of an installation, as GetListOfMapsForArchive lists it; 32
 * bytes (rating at offset 25). */
typedef struct InstalledMapRecord {
    char* mapName;                   /* file part of the record's path; null when the path is empty */
    char playedDate[COR_DATE_SIZE];  /* "YYYY-MM-DD hh:mm", or 16 spaces when never played */
    unsigned char rating;            /* the stored rating, cut to its low eight bits */
} InstalledMapRecord;

/* Releases one string or array that the library handed out, and nulls it.
 * A line list is released string by string, then the array; a map list
 * mapName by mapName, then the array (or use the two functions below). */
COR_C_API void FreeCorInstalledFile(void** block);
/* Releases a whole line list: every string up to the terminating null, then
 * the array. Null is ignored. */
COR_C_API void FreeCorLineList(char** lines);
/* Releases a whole map list of count records: every mapName, then the array.
 * Null is ignored. */
COR_C_API void FreeCorMapList(InstalledMapRecord* maps, int count);

/* Line lists: the lines of a text file without their line breaks, as an array
 * ending with a null pointer; the count leaves the null out. A file that ends
 * with a line break gives a last line that is empty (an empty file gives one
 * empty line), and so do the lists below, which read such files: skip empty
 * entries. */

/* The lines of a text file; the count. 0 when the file cannot be opened:
 * the list then holds only its terminating null and is released all the
 * same. -1 and no list for a missing argument. */
COR_C_API int GetLinesInFile(const char* path, char*** lines);
/* The installed names of a user, the last entry empty; 0 and a null list when
 * there are none. */
COR_C_API int GetListOfInstalledArchives(char*** names, const char* user);
/* The lines of an installation's record file, COR_RECORD_LINE_COUNT a
 * record, then an empty last line; 0 when it has no record file (the list is
 * then empty or null). archiveFolder and filesPath (both optional) receive
 * the paths of its folder and record file. */
COR_C_API int GetLinesForInstalledArchiveFromFile(const char* installedName, char*** lines, char** archiveFolder,
                                                  char** filesPath, const char* user);

/* One InstalledMapRecord for every whole record of an installation's record
 * file; returns their count, 0 (and a null list) when there is no record
 * file. The first record is not a map: it names the installation's target
 * folder, so its mapName is the name of that folder (null for an
 * installation without one); the maps follow in the order they were placed. */
COR_C_API int GetListOfMapsForArchive(const char* user, const char* installedName, InstalledMapRecord** maps);
/* Record a play (the current local time) or a rating for the map mapName:
 * every map record whose file name is mapName, with or without ".bsp", in
 * any letter case (never the installation's folder record); every other byte
 * of the record file stays as it was, and nothing is written without a match.
 * 0 done, -1 no record file, COR_RECORD_NOT_WRITTEN (the file is unchanged). */
COR_C_API int SetMapAsPlayed(const char* installedName, const char* mapName, const char* user);
COR_C_API int SetRatingForMap(const char* installedName, const char* mapName, const char* user, int rating);

/* Makes sure the folder of an installation holds cfg\valve.rc; the folder is
 * looked up in the records of "common" first, then of the other users. */
COR_C_API void CreateValveRC(const char* installedName);

/* The mod type (enum eCOR_MOD_TYPE) of an archive file, and of a marker name.
 * name receives a new string whenever both arguments are given: the
 * marker's game, else the game that a prefix in the path names, else an
 * empty string. 0 for a null argument (name is then left alone). */
COR_C_API int GetArchiveType(const char* archivePath);
COR_C_API int GetArchiveTypeFromPath(const char* path, char** name);

/* ---- Single-map install ---- */

/* The map becomes a mod folder of its own, named after the map, beside the
 * game's content folder, recorded for the user as a bundle. 0 when the map
 * arrived; -1, with nothing written, when the map is no file, the user or the
 * game is unknown, a folder of the map's name belongs to the game or another
 * mod, or a recorded path would reach 260 characters; -1 also when the copy
 * or the records failed. Progress (rising steps up to 100) is reported only
 * when both callback and context are given. */
COR_C_API int InstallBSP(const char* bspPath, const char* userName, const char* gameName,
                         InstallProgressCallback callback, InstallProgress* context);

/* ---- Archive install ---- */

/* The archive's content lands in a folder of its own name, next to the game
 * or among the Source mods, ready to play and recorded for userName.
 * password may be null. The callback hears 0, each placed entry and 100; a
 * callback without a context gets a null pointer, at 0 and 100 only.
 * Returns COR_OK; -1 with nothing written (no path, a user name that is no
 * folder name, nothing to install, no folder for its game, a game Steam has
 * not installed, an installed name that another archive's installation
 * holds, a path of 260 characters or more, records that cannot be written);
 * COR_INSTALL_EXTRACT_FAILED (wrong password, damaged archive, one that
 * 7-Zip cannot list): nothing recorded, an earlier install untouched; COR_INSTALL_INCOMPLETE: what
 * arrived is recorded, so that it can still be uninstalled (also when
 * entries were left out, which the install log names). A second install
 * replaces the user's records and keeps each map's plays and rating. */
COR_C_API int InstallArchive(const char* archivePath, const char* userName, const char* password,
                             InstallProgressCallback callback, InstallProgress* context);

/* ---- Launching, uninstalling and clean-up ---- */

/* Hands Steam the command line that plays an installation and returns
 * without waiting for the game. folder is the installed name, type its mod
 * type: maps (1, 2) need map; mods (3, 6) run as their own game folder, and
 * bundles (4) too, opening map when one is given; any other type is a no-op.
 * Games that read only PAK files get the installation packed into a pak file
 * of its own first (the first free pakN.pak of the game's content folder;
 * the game's own pak files and titles.txt are never replaced) and are then
 * started like a map. The folder of a mod or bundle is looked up in the
 * records of "common" first, then of the other users. extra is ignored.
 * Returns 0 when Steam was started or there was nothing to do, -1 otherwise
 * (no Steam, a missing map, no recorded folder for a mod or bundle, a double
 * quote in game, map or folder); on -1 nothing runs. */
COR_C_API int RunMapOrModForGame(const char* game, const char* map, const char* folder, unsigned type,
                                 const char* extra);

/* The mod type of an installation, read from its marker; 0 when there is
 * none or the names are no plain folder names. gameName receives the game (a
 * new string, only when a marker was found); installedDate, when not null,
 * receives the marker's creation time "YYYY-MM-DD hh:mm" (COR_DATE_SIZE
 * bytes). */
COR_C_API int GetArchiveTypeFromInstalledName(const char* installedName, char** gameName, char* installedDate,
                                              const char* user);
/* Removes what the installation owns: its folder (directly inside the
 * sourcemods folder or the game's folder, no game's own content folder, and
 * named by no other installation of any user), or for maps and map packs
 * their recorded .bsp files with their .ain, .cache and .manifest files;
 * nothing else a record names. Then, once those are gone, its records.
 * Waits for the removal. 0 removed, -1 null name (or a path of 260
 * characters or more), COR_UNINSTALL_NOT_INSTALLED when there is no installation of that name
 * (nothing is deleted), COR_UNINSTALL_INCOMPLETE, COR_UNINSTALL_MANIFEST_UNREADABLE
 * (nothing is deleted). CorLastStatus tells the cause and what it concerns. */
COR_C_API int UninstallArchive(const char* installedName, const char* user);
/* Removes the pak file and titles.txt that launching built into the content
 * folder of the game that name (an archive name or path, or an installed
 * name) is meant for, and nothing else: the game's own files stay. A built
 * file goes only while it still has the size and CRC-32 the launch recorded;
 * one changed since, or named by a record without them, stays and is
 * forgotten. Waits for the removal; what could not be removed is tried again
 * next time. flag has no effect. */
COR_C_API void CleanupForArchive(const char* name, int flag);
/* Packs the user's whole record folder into destinationFolder\<user>.7z,
 * made afresh beside an older one and put in its place only once complete:
 * when 7-Zip fails, the older backup stays as it was. */
COR_C_API void ArchiveUserFolder(const char* destinationFolder, const char* user);

/* ---- Download ---- */

/* Fetches url into the file path. The transfer goes into "<path>.part"
 * beside it, which replaces path only once the whole file arrived and is on
 * disk; until then path keeps what it held, also when the download fails. A
 * failed download leaves the part and "<path>.part.resume" (the URL and the
 * server's ETag or Last-Modified date) when the server named a validator:
 * the next download of the same URL to path asks only for the rest, and
 * starts over when the server sends the whole file again (it changed, or
 * serves no ranges). A part that cannot be continued is removed. While one
 * download writes a part, another to the same path fails at once with
 * COR_TARGET_BUSY (CorLastStatus says so too) and touches nothing.
 * After every piece written to disk, callback (optional) receives a record
 * whose first field holds tag and whose percent is the share of the whole
 * file on disk, rounded up; 0 while the size is unknown (neither the size
 * request nor the transfer gave it). Returns 0 when done; -1 when url or path
 * is missing, path reaches 260 characters, is a folder or read-only, or the
 * part cannot be made
 * (nothing is fetched then), or when the whole file cannot replace path;
 * COR_TARGET_BUSY; otherwise libcurl's error code (COR_DOWNLOAD_HTTP_ERROR
 * for an HTTP error answer, which writes nothing). */
COR_C_API int DownloadFile(const char* url, const char* path, InstallProgressCallback callback, int tag);

/* ======================================================================
 * The second family: one call per task, for front ends in any language.
 *
 * Encoding: every string handed in or out of the functions below is UTF-8:
 * arguments, options, list texts, handed-out strings, the lines a log file
 * or log callback receives, and the subject of CorLastStatus after them.
 * The library names files in the ANSI code page; a name that the code page
 * cannot hold is refused with COR_NOT_IN_CODE_PAGE before anything is
 * written.
 *
 * Ownership: a list comes as one CorList, read through its accessors and
 * released with CorFreeList; a single string (CorInstall's installed name,
 * CorGetSourceModsFolder, CorGetSteamFolder, CorGetSteamExe, the subject of
 * CorLastStatus) comes as a char* released with CorFree. Texts read from a
 * list belong to the list and live as long as it. Nothing else is handed
 * out, and nothing of this family is released with FreeCorInstalledFile.
 *
 * Options: each task takes one struct whose first field is its own size;
 * set it with sizeof. A caller built against an older, smaller struct still
 * works: fields beyond the size it gives take their defaults (null, 0).
 * Every field is a size_t or a pointer and a new version only appends
 * fields, so a struct's first version keeps its size for good; a size below
 * it, or one that ends inside a field (no multiple of sizeof(void*)), is
 * COR_OPTIONS_TOO_SMALL.
 *
 * Threads: as for every function of this header, one call at a time, from
 * any thread. Progress and log callbacks run on the thread that made the
 * call, inside it, and call no function of the library but CorStatusText
 * and CorGetVersion. A front end runs installs, uninstalls and downloads on
 * a worker thread, keeps its window's thread free, and asks for lists when
 * the worker is done.
 *
 * Sizes on x64, for bindings written by hand: CorProgress 24 bytes,
 * CorInstallOptions 80, CorInstallationOptions 80, CorDownloadOptions 40;
 * every field of an options struct takes 8 bytes.
 *
 * Statuses: each function returns COR_OK or the cause itself, and sets
 * CorLastStatus (cause and subject) for its calling thread, as
 * InstallArchive does.
 * ====================================================================== */

/* More statuses of the second family (besides COR_OK, COR_MISSING_ARGUMENT
 * and the causes above, which these functions return directly). */
enum {
    COR_INCOMPLETE = -40,        /* some files did not arrive (install) or stay (uninstall); what did is recorded */
    COR_NOT_INSTALLED = -41,     /* no installation of that name for that user */
    COR_NO_SUCH_FILE = -42,      /* the archive, map or backup named is no file */
    COR_NO_SUCH_MAP = -43,       /* the installation has no map of that name */
    COR_NOT_WRITTEN = -44,       /* a record or file could not be written; it is as it was */
    COR_NOT_IN_CODE_PAGE = -45,  /* a name has characters the ANSI code page cannot hold */
    COR_OPTIONS_TOO_SMALL = -46, /* the options' size is below the struct's first version, or ends inside a field */
    COR_DOWNLOAD_FAILED = -47,   /* the transfer failed; CorLastStatus's subject names libcurl's words */
    COR_HTTP_ERROR = -48,        /* the server answered with an HTTP error; the subject is its status */
    COR_FAILED = -49,            /* anything else; CorLastStatus may tell more */
    COR_NOT_A_BACKUP = -50,      /* the file is no backup that CorBackup made */
    COR_BACKUP_OF_ANOTHER_USER = -51, /* the backup holds another user's records; the subject names that user */
    COR_RECORDS_NEWER = -52,     /* records the backup would replace changed after it was made; the subject names them */
    COR_FILES_MISSING = -53,     /* the folder an installation was installed into is gone; the subject names it */
    COR_SHA256_MISMATCH = -54,   /* the archive's SHA-256 is not the one given; the subject is its own */
    COR_ADDRESS_NAMES_NO_FILE = -55 /* the address ends in no plain file name to download into */
};

/* The phases a progress callback hears. */
enum {
    COR_PHASE_LISTING = 1,     /* 7-Zip lists the archive */
    COR_PHASE_EXTRACTING = 2,  /* done of total percent */
    COR_PHASE_PLACING = 3,     /* done of total entries */
    COR_PHASE_FINISHING = 4,   /* the mod's own files are written */
    COR_PHASE_DOWNLOADING = 5, /* done of total bytes; total -1 while unknown */
    COR_PHASE_REMOVING = 6,    /* done of total files an uninstall removes */
    COR_PHASE_VERIFYING = 7    /* done of total placed files CorVerify checked */
};

/* A signed 64-bit count, also for C89 compilers. */
#if defined(__GNUC__) || defined(__clang__)
__extension__ typedef long long CorCount;
#elif defined(_MSC_VER)
typedef __int64 CorCount;
#else
typedef long long CorCount;
#endif

/* What a long call is doing. Read-only for the callback; valid only during
 * the callback. done never falls within a phase and never exceeds a known
 * total. 24 bytes: phase at 0, done at 8, total at 16. */
typedef struct CorProgress {
    int phase;
    CorCount done;
    CorCount total; /* -1 when unknown */
} CorProgress;

/* Returns 0 to go on; any other value stops the call at its next safe
 * point, which then returns COR_CANCELLED. A call past its last safe point
 * (an install in COR_PHASE_FINISHING, an uninstall removing) completes and
 * returns its own status. context is the caller's own. */
typedef int (*CorProgressCallback)(const CorProgress* progress, void* context);

/* Receives each line the library would write to its install log (every
 * command it runs, a password shown as ***), in UTF-8 without its line
 * break, on the calling thread; the line lives only during the callback. */
typedef void (*CorLogCallback)(const char* line, void* context);

/* ---- Lists ---- */

typedef struct CorList CorList;

/* The number of rows; 0 for null. */
COR_C_API int CorListCount(const CorList* list);
/* A text column of a row: UTF-8, "" for an empty value, null for a row or
 * column out of range. */
COR_C_API const char* CorListText(const CorList* list, int row, int column);
/* A number column of a row; 0 for a row or column out of range. */
COR_C_API CorCount CorListNumber(const CorList* list, int row, int column);
/* Releases a list and every text read from it; null is ignored. */
COR_C_API void CorFreeList(CorList* list);
/* Releases a string the second family or CorLastStatus handed out; null is
 * ignored. */
COR_C_API void CorFree(char* text);

/* The columns of each kind of list. */
enum { COR_USER_NAME = 0, COR_USER_IS_DEFAULT = 1 /* number: 1 for the user Steam would pick */ };
enum {
    COR_GAME_NAME = 0,           /* the short name: hl, hl2, hl2ep1, ... */
    COR_GAME_APP_ID = 1,         /* number */
    COR_GAME_ENGINE = 2,         /* "source" or "goldsrc" */
    COR_GAME_CONTENT_FOLDER = 3, /* full path; "" when the game is not installed */
    COR_GAME_MAPS_FOLDER = 4,    /* full path; "" when the game is not installed */
    COR_GAME_IS_INSTALLED = 5,   /* number: 1 or 0 */
    COR_GAME_TITLE = 6           /* as the store names it: "Half-Life 2: Episode One" */
};
enum { COR_LIBRARY_FOLDER = 0 };
enum { COR_PREFIX_TEXT = 0 /* such as "hl2-ep1-" */, COR_PREFIX_GAME = 1 };
enum {
    COR_INSTALLATION_NAME = 0,      /* the installed name, as uninstall and play take it */
    COR_INSTALLATION_GAME = 1,
    COR_INSTALLATION_MOD_TYPE = 2,  /* number: enum eCOR_MOD_TYPE */
    COR_INSTALLATION_DATE = 3,      /* "YYYY-MM-DD hh:mm" */
    COR_INSTALLATION_FOLDER = 4,    /* the folder it was installed into; "" for maps without one */
    COR_INSTALLATION_STATE = 5,     /* "installed"; "incomplete": its install did not finish (uninstall it, or
                                       install the archive again); "missing": its folder is gone */
    COR_INSTALLATION_SIZE = 6       /* number: the bytes of the files it placed and wrote, as it recorded
                                       them; -1 for an installation by an older version, which recorded none */
};
enum {
    COR_MAP_NAME = 0,   /* the map's file name, such as "dm_x.bsp" */
    COR_MAP_PATH = 1,   /* its full path */
    COR_MAP_PLAYED = 2, /* "YYYY-MM-DD hh:mm", or "" when never played */
    COR_MAP_RATING = 3  /* number, 0 to 255 */
};
enum {
    COR_PROBLEM_PATH = 0, /* the placed file's full path */
    COR_PROBLEM_KIND = 1  /* "missing", or "changed" (other bytes: another size or CRC-32) */
};
/* CorInspect: one row per fact, a key and its value (texts), in this order:
 * "archive" (its path), "game" ("" when unknown), "mod_type" and
 * "install_as" (the numbers of enum eCOR_MOD_TYPE in decimal),
 * "proper_bundle" ("1" or "0"), "content_root" (the entry path that holds
 * the game's folders; "" for none), "installer" ("with structure" or
 * "without structure"), "post_installer" ("Source mod", "Source bundle",
 * "GoldSrc bundle", or "" for none), "target_folder" ("" when the game has
 * no folder), "marker" (the entry path of the archive's own install marker;
 * "" for none), "localisation_file" (the file that gives the mod's texts;
 * "" for none), "game_told_by" ("name" when the file name, its marker or
 * the game given tells the game, "content" when its maps and mod files do,
 * "" when nothing does), one row "game_candidate" per game the content
 * points at ("<game>: <evidence>; ...", "(installed)" after the game when
 * Steam has it), "install_refused" (why an install would be refused for
 * its game, "" when it would not); then one row "entry" per entry of the archive, as 7-Zip
 * lists it (lower case), a folder ending with a backslash. */
enum { COR_INSPECT_KEY = 0, COR_INSPECT_VALUE = 1 };

/* ---- Steam facts ---- */

/* Each list is released with CorFreeList. */

COR_C_API int CorGetSteamUsers(CorList** users);
COR_C_API int CorGetGames(CorList** games);
COR_C_API int CorGetLibraries(CorList** libraries);
/* The file-name prefixes that name a game, in the order they are tried. */
COR_C_API int CorGetPrefixes(CorList** prefixes);
/* Released with CorFree; COR_NO_STEAM without Steam. */
COR_C_API int CorGetSourceModsFolder(char** folder);
/* The folder Steam is installed in, and its steam.exe, as the registry
 * names them; COR_NO_STEAM without Steam. Released with CorFree. */
COR_C_API int CorGetSteamFolder(char** folder);
COR_C_API int CorGetSteamExe(char** program);

/* ---- Installing ---- */

/* 104 bytes; its first version, up to context, 80. */
typedef struct CorInstallOptions {
    size_t size;          /* sizeof(CorInstallOptions) */
    const char* archive;  /* the archive file, or an http:// or https:// address (see CorInstall) */
    const char* user;     /* null: the user Steam would pick */
    const char* game;     /* null: from the archive's file-name prefix; else a short name of CorGetGames, "hl2" */
    const char* password; /* null: none */
    const char* logFile;  /* null: no log file; else lines are appended to it, in UTF-8 */
    CorLogCallback log;   /* null: none */
    void* logContext;
    CorProgressCallback progress; /* null: none */
    void* context;
    /* Appended after the first version: */
    const char* downloadFolder; /* archive an http:// or https:// address: the folder it is downloaded into */
    const char* sha256;   /* null: not checked; else the 64 hex digits of the archive's SHA-256 */
    size_t keepDownload;  /* 0: a downloaded archive is removed once installed; else it stays */
} CorInstallOptions;

/* Installs the archive for the user. The installed name is the archive's
 * file name, with the game's prefix put before it when game names a game
 * the file name does not. Returns COR_OK, COR_INCOMPLETE (what arrived is
 * listed and uninstalls; CorLastStatus names the entries left out),
 * COR_CANCELLED (stopped before it finished: what it placed was removed
 * again and nothing of it is listed; over an earlier installation of the
 * same archive that it had begun to replace, that one is listed as
 * "incomplete" until it is installed again or uninstalled), or a cause
 * (COR_UNKNOWN_GAME, COR_GAME_UNDECIDED, COR_GAME_NOT_INSTALLED,
 * COR_NAME_TAKEN, COR_NOTHING_TO_INSTALL, COR_ARCHIVE_DAMAGED, COR_PASSWORD_NEEDED,
 * COR_HEADERS_ENCRYPTED, COR_WRONG_PASSWORD, COR_PATH_TOO_LONG,
 * COR_UNKNOWN_USER, COR_NO_STEAM, COR_NO_SUCH_FILE, COR_NOT_IN_CODE_PAGE,
 * COR_TARGET_NOT_REMOVABLE, COR_FILE_TAKEN, COR_NOT_WRITTEN for a
 * log file that cannot be opened). installedName (optional) receives the
 * installed name on COR_OK and COR_INCOMPLETE, and on COR_CANCELLED when
 * records of it are left, released with CorFree. On COR_OK, the subject of
 * CorLastStatus, when there is one, says what the game needs to read the
 * installation (after the first install into a GoldSrc multiplayer game's
 * <content>_addon: "Allow custom addon content"), for the front end to show
 * once.
 * An archive that is an http:// or https:// address is first downloaded
 * (COR_PHASE_DOWNLOADING, resumed as CorDownload does) into downloadFolder
 * under the file name the address ends in (COR_ADDRESS_NAMES_NO_FILE when
 * it ends in none), then installed; after a failed install it stays there
 * for another try. With sha256, an archive (downloaded or not) whose
 * SHA-256 differs is not installed: COR_SHA256_MISMATCH, the subject being
 * the archive's own sum; a download arrives as <file>.unchecked and takes
 * its name only once its sum is right. Downloading adds the statuses of
 * CorDownload. */
COR_C_API int CorInstall(const CorInstallOptions* options, char** installedName);

/* A lone .bsp: options' archive is the map, and game is required, since a
 * map file carries no prefix to tell it. It goes where that game reads a map
 * of its own (a single-player game: a folder beside its content; the
 * multiplayer games: their custom, addons or _addon folder). Progress, log
 * and stop as for CorInstall; a stop is heard only before anything is
 * written. installedName receives the map's name without ".bsp". COR_OK,
 * COR_CANCELLED, COR_MISSING_ARGUMENT, COR_NO_SUCH_FILE,
 * COR_NOT_IN_CODE_PAGE, COR_UNKNOWN_GAME, COR_GAME_NOT_INSTALLED,
 * COR_UNKNOWN_USER, COR_NO_STEAM, COR_NAME_TAKEN (the game or another mod
 * holds a folder or file of that name), COR_PATH_TOO_LONG,
 * COR_SHA256_MISMATCH, COR_NOT_WRITTEN. */
COR_C_API int CorInstallMap(const CorInstallOptions* options, char** installedName);

/* What an install of the archive would do, with nothing extracted, made or
 * recorded (archive, user, game, password and log of the options; the
 * rest is not used): report receives the rows described at COR_INSPECT_KEY.
 * COR_OK, or a cause as CorInstall gives it (COR_NO_SUCH_FILE,
 * COR_UNKNOWN_GAME for a game named that no prefix names, COR_ARCHIVE_DAMAGED,
 * COR_PASSWORD_NEEDED, COR_HEADERS_ENCRYPTED, COR_WRONG_PASSWORD,
 * COR_NOT_IN_CODE_PAGE, COR_UNKNOWN_USER, COR_NO_STEAM). The report is
 * released with CorFreeList. */
COR_C_API int CorInspect(const CorInstallOptions* options, CorList** report);

/* ---- Installations ---- */

/* 80 bytes. */
typedef struct CorInstallationOptions {
    size_t size;            /* sizeof(CorInstallationOptions) */
    const char* installed;  /* the installed name */
    const char* user;       /* null: the user Steam would pick */
    const char* logFile;
    CorLogCallback log;
    void* logContext;
    CorProgressCallback progress;
    void* context;
    const char* map;        /* CorPlay: the map to start; null: see CorPlay */
    CorCount* checked;      /* CorVerify: receives the number of placed files checked; null: not wanted */
} CorInstallationOptions;

/* The installations of the user (COR_OK, COR_UNKNOWN_USER, COR_NO_STEAM),
 * released with CorFreeList. */
COR_C_API int CorListInstallations(const char* user, CorList** installations);
/* The maps of one installation (COR_OK, COR_NOT_INSTALLED, COR_UNKNOWN_USER,
 * COR_NO_STEAM), released with CorFreeList. */
COR_C_API int CorListMaps(const char* user, const char* installed, CorList** maps);
/* The one row CorListInstallations gives the installation, read from its own
 * records alone (COR_OK, COR_NOT_INSTALLED, COR_UNKNOWN_USER, COR_NO_STEAM),
 * released with CorFreeList. */
COR_C_API int CorGetInstallation(const char* user, const char* installed, CorList** installation);
/* Removes what the installation provably placed, then its records:
 * COR_OK, COR_NOT_INSTALLED, COR_INCOMPLETE (files in use, or nothing shows
 * that its folder is its own; it stays listed), COR_MANIFEST_UNREADABLE,
 * COR_CANCELLED (asked to stop before anything was removed),
 * COR_PATH_TOO_LONG, COR_UNKNOWN_USER, COR_NO_STEAM, COR_NOT_WRITTEN (the
 * log file cannot be opened). On COR_OK, the subject of CorLastStatus, when
 * there is one, names what stayed because another installation (another
 * user's, of the same archive) names it too: its paths, one a line, for the
 * front end to say that they stay. */
COR_C_API int CorUninstall(const CorInstallationOptions* options);

/* Records a play (now) or a rating (0 to 255; another value is
 * COR_MISSING_ARGUMENT with the subject "rating") for the map of the
 * installation: its file name, with or without ".bsp", in any letter case.
 * user null: the user Steam would pick. COR_OK, COR_NOT_INSTALLED,
 * COR_NO_SUCH_MAP, COR_NOT_WRITTEN (the records are as they were). */
COR_C_API int CorSetPlayed(const char* user, const char* installed, const char* map);
COR_C_API int CorSetRating(const char* user, const char* installed, const char* map, int rating);

/* Hands Steam the command line that starts the installation (installed,
 * user, map and log of the options; its progress is not used) and
 * returns without waiting for the game. A map or map pack starts the map
 * named, else its first map; a mod or bundle runs as its own game, opening
 * the map when one is named, and a bundle without chapters (a GoldSrc
 * bundle, a single map) at its first map. An installation listed as
 * "incomplete" is refused with COR_INCOMPLETE, one listed as "missing" with
 * COR_FILES_MISSING. COR_OK, COR_NOT_INSTALLED, COR_NO_SUCH_MAP,
 * COR_NO_STEAM, COR_FAILED (Steam was not started). On COR_OK, the subject
 * of CorLastStatus names the map started (none for a game run whole). */
COR_C_API int CorPlay(const CorInstallationOptions* options);

/* Checks that the files the installation placed are still as they were
 * placed (installed and user of the options): each is read whole and its
 * size and CRC-32 compared with what the install recorded. problems
 * (released with CorFreeList) receives one row per file that is not:
 * COR_OK with an empty list when all are; checked (when not null)
 * receives how many were checked. An installation made by an older
 * version, which recorded no sizes, gets only its recorded paths checked.
 * The progress callback hears COR_PHASE_VERIFYING, 0 of the files and
 * then one report per file checked; asked to stop, the call returns
 * COR_CANCELLED with no list (verify changes nothing).
 * COR_OK, COR_NOT_INSTALLED, COR_INCOMPLETE
 * (listed as "incomplete": its install did not finish; the list is as for
 * COR_OK), COR_CANCELLED. */
COR_C_API int CorVerify(const CorInstallationOptions* options, CorList** problems);

/* Removes the pak file and titles.txt that starting an installation built
 * into its game's content folder (name: an installed name or an archive's
 * name or path), when they are still as built; the game's own files stay.
 * COR_OK (also when there was nothing to remove), COR_NOT_IN_CODE_PAGE. */
COR_C_API int CorCleanup(const char* name);
/* CorCleanup of the options' installed, with their log (the rest is not used). */
COR_C_API int CorCleanupWithOptions(const CorInstallationOptions* options);

/* ---- Backups of the records ---- */

/* Packs the records of the user (null: the user Steam would pick) into
 * folder\<user>.7z; an older backup there is replaced only once the new one
 * is complete. COR_OK, COR_NOT_WRITTEN (no such folder, or 7-Zip failed;
 * an older backup stays), COR_UNKNOWN_USER, COR_NO_STEAM. */
COR_C_API int CorBackup(const char* user, const char* folder);
/* Puts the installations of the backup back into the records of the user;
 * the user's installations that the backup does not hold stay. With user
 * null, the records go to the user Steam would pick, and only when the
 * backup is that user's; a user named takes the backup of any user. Nothing
 * is changed when records it would replace changed after it was made,
 * unless force is not 0. COR_OK, COR_NO_SUCH_FILE, COR_NOT_A_BACKUP,
 * COR_BACKUP_OF_ANOTHER_USER, COR_RECORDS_NEWER, COR_INCOMPLETE (the
 * installations the subject names could not be replaced and stay as they
 * were). On COR_OK, CorLastStatus gives COR_FILES_MISSING when installations
 * put back have lost the folder they were installed into (the subject names
 * them): they are listed as "missing" and cannot be played. */
COR_C_API int CorRestore(const char* user, const char* backup, int force);
/* CorRestore, telling what it put back: on COR_OK, restored receives one
 * row per installation of the backup (columns below), released with
 * CorFreeList; null otherwise. */
enum {
    COR_RESTORED_NAME = 0,         /* the installed name */
    COR_RESTORED_REPLACED_NEWER = 1, /* number: 1 when it replaced records changed after the backup */
    COR_RESTORED_FILES_MISSING = 2  /* number: 1 when the folder it was installed into is gone */
};
COR_C_API int CorRestoreListed(const char* user, const char* backup, int force, CorList** restored);

/* CorBackup and CorRestoreListed taking their arguments and a log as
 * options. 64 bytes. */
typedef struct CorBackupOptions {
    size_t size;         /* sizeof(CorBackupOptions) */
    const char* user;    /* as CorBackup and CorRestore take it */
    const char* folder;  /* CorBackupWithOptions: the folder <user>.7z goes into */
    const char* backup;  /* CorRestoreWithOptions: the backup file */
    size_t force;        /* CorRestoreWithOptions: as CorRestore's force */
    const char* logFile; /* null: no log file; else lines are appended to it, in UTF-8 */
    CorLogCallback log;  /* null: none */
    void* logContext;
} CorBackupOptions;
COR_C_API int CorBackupWithOptions(const CorBackupOptions* options);
/* restored (optional) as for CorRestoreListed. */
COR_C_API int CorRestoreWithOptions(const CorBackupOptions* options, CorList** restored);

/* ---- Downloads ---- */

/* 64 bytes; its first version, up to context, 40. */
typedef struct CorDownloadOptions {
    size_t size;     /* sizeof(CorDownloadOptions) */
    const char* url;
    const char* path; /* the file it becomes; <path>.part meanwhile, resumed by a later call */
    CorProgressCallback progress;
    void* context;
    /* Appended after the first version: */
    const char* logFile; /* null: no log file; else lines are appended to it, in UTF-8 */
    CorLogCallback log;  /* null: none */
    void* logContext;
} CorDownloadOptions;

/* COR_OK, COR_TARGET_BUSY, COR_CANCELLED, COR_HTTP_ERROR, COR_DOWNLOAD_FAILED,
 * COR_NOT_WRITTEN (path is a folder or cannot be written; nothing fetched). */
COR_C_API int CorDownload(const CorDownloadOptions* options);
