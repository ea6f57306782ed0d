#include "PathRules.h"

#include <cstring>

namespace {

bool IsForbiddenInName(char c)
{
    return static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"/\\|?*", c) != nullptr;
}

} // namespace

bool IsWindowsFileName(const char* name, size_t length)
{
    if (!name || length == 0)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (IsForbiddenInName(name[i]))
            return false;
    const char last = name[length - 1];
    return last != '.' && last != ' ';
}

bool IsPlainFolderName(const char* name)
{
    return name && IsWindowsFileName(name, std::strlen(name));
}
