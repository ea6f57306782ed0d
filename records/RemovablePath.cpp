#include "RemovablePath.h"

#include <cctype>
#include <cstring>

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsAbsolute(const std::string& path)
{
    const bool driveRoot = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                           path[1] == ':' && IsSeparator(path[2]);
    const bool shareRoot = path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2]);
    return driveRoot || shareRoot;
}

// Windows drops trailing dots and blanks from a name, so "x\.. " would name x's
// parent; and the other characters refused here make a name match others.
bool IsOrdinaryName(const std::string& name)
{
    if (name.empty() || name.back() == '.' || name.back() == ' ')
        return false;
    for (unsigned char c : name)
        if (c < 32 || std::strchr("<>:\"|?*", c))
            return false;
    return true;
}

bool SameChar(char a, char b)
{
    if (IsSeparator(a) && IsSeparator(b))
        return true;
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The text of path after root and one separator; false when root does not
// lead path or is a drive root ("C:\" cut to "C:" is no absolute path).
bool TextBelow(const std::string& path, std::string root, std::string& below)
{
    while (!root.empty() && IsSeparator(root.back()))
        root.pop_back();
    if (!IsAbsolute(root) || path.size() <= root.size() + 1 || !IsSeparator(path[root.size()]))
        return false;
    for (size_t i = 0; i < root.size(); ++i)
        if (!SameChar(path[i], root[i]))
            return false;
    below = path.substr(root.size() + 1);
    return true;
}

bool AreOrdinaryNames(const std::string& below)
{
    size_t start = 0;
    for (size_t i = 0; i <= below.size(); ++i) {
        if (i < below.size() && !IsSeparator(below[i]))
            continue;
        if (!IsOrdinaryName(below.substr(start, i - start)))
            return false;
        start = i + 1;
    }
    return true;
}

} // namespace

bool IsRemovableBelow(const std::string& path, const std::vector<std::string>& roots)
{
    if (!IsAbsolute(path))
        return false;
    for (const std::string& root : roots) {
        std::string below;
        if (TextBelow(path, root, below) && AreOrdinaryNames(below))
            return true;
    }
    return false;
}
