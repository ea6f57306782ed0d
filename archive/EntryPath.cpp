#include "EntryPath.h"

#include <cstring>

#include "CommandLine.h"

namespace {

bool HasParentComponent(const char* path)
{
    for (const char* component = path; component;) {
        const char* end = std::strpbrk(component, "\\/");
        const size_t length = end ? static_cast<size_t>(end - component) : std::strlen(component);
        if (length == 2 && component[0] == '.' && component[1] == '.')
            return true;
        component = end ? end + 1 : nullptr;
    }
    return false;
}

bool StartsWithDrive(const char* path)
{
    const char letter = AsciiLower(path[0]);
    return letter >= 'a' && letter <= 'z' && path[1] == ':';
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
    return IsCommandLineSafe(path) && !IsEntrySeparator(path[0]) && !StartsWithDrive(path) &&
           !HasParentComponent(path);
}
