#include "RemovablePath.h"

#include <cstring>

#include "EntryPath.h"

namespace {

bool IsDriveAbsolute(const std::string& path)
{
    const char drive = AsciiLower(path.empty() ? '\0' : path[0]);
    return path.size() >= 3 && drive >= 'a' && drive <= 'z' && path[1] == ':' && IsEntrySeparator(path[2]);
}

// "PROGRA~1": Windows matches such a name against the short names of other
// files, so it may name something other than the text says.
bool LooksLikeShortName(const std::string& name)
{
    const size_t tilde = name.find('~');
    return tilde != std::string::npos && tilde + 1 < name.size() && name[tilde + 1] >= '0' && name[tilde + 1] <= '9';
}

// Windows drops trailing dots and blanks from a name, so "x\.. " would name x's
// parent; and the other characters refused here make a name match others.
bool IsOrdinaryName(const std::string& name)
{
    if (name.empty() || name.back() == '.' || name.back() == ' ' || LooksLikeShortName(name))
        return false;
    for (unsigned char c : name)
        if (c < 32 || std::strchr("<>:\"|?*", c))
            return false;
    return true;
}

// The names after "X:\", split at either separator.
bool AreOrdinaryNames(const std::string& path, size_t start)
{
    for (size_t i = start; i <= path.size(); ++i) {
        if (i < path.size() && !IsEntrySeparator(path[i]))
            continue;
        if (!IsOrdinaryName(path.substr(start, i - start)))
            return false;
        start = i + 1;
    }
    return true;
}

std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 3 && IsEntrySeparator(path.back()))
        path.pop_back();
    return path;
}

} // namespace

std::string ComparablePath(const std::string& path)
{
    std::string comparable;
    comparable.reserve(path.size());
    for (char c : path)
        comparable += IsEntrySeparator(c) ? '\\' : AsciiLower(c);
    return WithoutTrailingSeparators(comparable);
}

bool IsPlainAbsolutePath(const std::string& path)
{
    const std::string trimmed = WithoutTrailingSeparators(path);
    return IsDriveAbsolute(trimmed) && trimmed.size() > 3 && AreOrdinaryNames(trimmed, 3);
}

bool IsInsideFolder(const std::string& path, const std::string& folder)
{
    if (!IsPlainAbsolutePath(path) || !IsPlainAbsolutePath(folder))
        return false;
    const std::string inner = ComparablePath(path);
    const std::string outer = ComparablePath(folder);
    return inner.size() > outer.size() + 1 && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '\\';
}

bool IsDirectlyInsideFolder(const std::string& path, const std::string& folder)
{
    return IsInsideFolder(path, folder) &&
           ComparablePath(path).find('\\', ComparablePath(folder).size() + 1) == std::string::npos;
}

bool IsSamePath(const std::string& first, const std::string& second)
{
    return ComparablePath(first) == ComparablePath(second);
}
