#pragma once

#include <cstddef>
#include "Utf8Boundary.h"

#include "CallLog.h"
#include "ExportCall.h"
#include "corworks.h"

// CorInstallOptions as the first callers were built against it: through
// context. It never moves, whatever fields are appended: x64's number is
// what callers built against the first header send, and what bindings
// written by hand were made to.
constexpr size_t kFirstInstallOptionsSize = offsetof(CorInstallOptions, context) + sizeof(CorInstallOptions::context);
static_assert(sizeof(void*) != 8 || kFirstInstallOptionsSize == 80, "the first CorInstallOptions had 80 bytes");

// The archive that an install or an inspect names: its path in the ANSI
// code page, and the plain file name it is installed under (its own, or
// with the prefix of the game the options name put before it).
struct CallArchive {
    AnsiText path;
    AnsiText installedName;

    // The installed name when it is not the archive's own file name; null
    // when it is, as the install functions take it.
    const char* OtherName() const;
};

// The archive and game of the options. COR_OK; COR_MISSING_ARGUMENT
// without an archive; COR_NOT_IN_CODE_PAGE; COR_NO_SUCH_FILE; COR_UNKNOWN_GAME
// for a game that no prefix names.
int FindCallArchive(const CorInstallOptions& options, CallArchive& found);

// The export of CorInstall or CorInstallMap: body runs on the options as
// read at the boundary, with their log.
template <typename Body>
int InstallCall(const CorInstallOptions* options, char** installedName, Body body)
{
    return GuardedCall([&]() -> int {
        if (installedName)
            *installedName = nullptr;
        return LoggedCall(options, kFirstInstallOptionsSize,
                          [&](const CorInstallOptions& read) { return body(read, installedName); });
    });
}
