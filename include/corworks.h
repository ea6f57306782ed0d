#pragma once

/* The flat interface of corworks.dll, usable from C and C++. Every heap
 * string or array handed out is released by the caller through
 * FreeCorInstalledFile. */

#include <stdio.h>

#include "CorExport.h"

typedef struct InstallProgress {
    int context; /* the caller's own; never read by the library */
    int percent; /* 0 to 100, set before each callback */
} InstallProgress;

typedef void (*InstallProgressCallback)(InstallProgress* progress);

/* Install log: the stream the caller opened, or null for no log. */
COR_C_API FILE* GetCorInstallLogFilePtr(void);
COR_C_API void SetCorInstallLogFilePtr(FILE* log);

/* The maps folder of an installed game, or null. */
COR_C_API char* GetMapsPathForGame(const char* game);
