#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "RecordFile.h"
#include "Utf8Boundary.h"
#include "corworks.h"

// CorInstallationOptions as the first callers were built against it:
// through context, without map. It never moves (see kFirstInstallOptionsSize).
constexpr size_t kFirstInstallationOptionsSize =
    offsetof(CorInstallationOptions, context) + sizeof(CorInstallationOptions::context);
static_assert(sizeof(void*) != 8 || kFirstInstallationOptionsSize == 64,
              "the first CorInstallationOptions had 64 bytes");

// The installation a call of the second family names, as its records hold
// it, with the names in the ANSI code page.
struct CallInstallation {
    AnsiText user;
    AnsiText installed;
    std::vector<RecordText> records; // of its record file, the installation's folder first

    // Its map records: the records after the first.
    std::vector<const RecordText*> MapRecords() const;
    // The first map path that mapName names, as the record functions match
    // it; "" when none does.
    AnsiText MapPathNamed(const AnsiText& mapName) const;
};

// The installation utf8Installed of the user utf8User (null: the user Steam
// would pick). COR_OK; COR_MISSING_ARGUMENT without a name; COR_NOT_INSTALLED
// when the user has no records of it; the statuses of FindCallUser.
int FindCallInstallation(const char* utf8User, const char* utf8Installed, CallInstallation& found);

// The map name utf8Map (null or empty: COR_MISSING_ARGUMENT) as a map of
// the installation: its recorded path into path. COR_NO_SUCH_MAP when no
// map record matches it; COR_NOT_IN_CODE_PAGE.
int FindCallMap(const CallInstallation& installation, const char* utf8Map, AnsiText& path);
