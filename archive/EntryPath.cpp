/*
 * Checks an entry path one component at a time, splitting at either separator, and adds the
 * command-line rule on top; a null path fails both checks.
 */
#include "EntryPath.h"

#include <cstring>

#include "CommandLine.h"
#include "PathRules.h"

namespace {

bool HasOnlyWindowsNames(const char* path)
{
    for (const char* component = path;;) {
        const char* end = std::strpbrk(component, "\\/");
        const size_t length = end ? static_cast<size_t>(end - component) : std::strlen(component);
        if (!IsWindowsFileName(component, length))
            return false;
        if (!end)
            return true;
        // A trailing separator leaves an empty last component, which is checked too.
        component = end + 1;
    }
}

} // namespace

bool IsWindowsEntryPath(const char* path)
{
    return path && HasOnlyWindowsNames(path);
}

bool IsSafeEntryPath(const char* path)
{
    return IsWindowsEntryPath(path) && IsCommandLineSafe(path);
}
