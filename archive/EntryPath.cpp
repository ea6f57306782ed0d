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
        component = end + 1;
    }
}

} // namespace

bool IsEntrySeparator(char c)
{
    return c == '\\' || c == '/';
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsSafeEntryPath(const char* path)
{
    return path && HasOnlyWindowsNames(path) && IsCommandLineSafe(path);
}
