#pragma once

#include "Utf8Boundary.h"

// The user a call of the second family works for, in the ANSI code page:
// the one named (UTF-8), or without one the user Steam would pick. COR_OK;
// COR_NOT_IN_CODE_PAGE; COR_UNKNOWN_USER for a name that is no plain folder
// name or when Steam lists no user; COR_NO_STEAM without Steam.
int FindCallUser(const char* utf8User, AnsiText& user);
