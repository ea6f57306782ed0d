/*
 * Wraps char* results of CorOSServices as std::string. Each pointer starts out null, is filled by
 * the call and then goes to TakeOwnedString.
 */
#include "PathText.h"

#include "CorOSServices.h"
#include "OwnedString.h"

namespace {

struct PathParts {
    std::string folder;
    std::string file;
};

// One split yields both parts; FolderPartOf and FileNameOf each keep one and drop the other.
PathParts SplitIntoParts(const char* path)
{
    char* folder = nullptr;
    char* file = nullptr;
    CorOSServices::SplitPath(path, &folder, &file);
    PathParts parts;
    parts.folder = TakeOwnedString(folder);
    parts.file = TakeOwnedString(file);
    return parts;
}

} // namespace

std::string JoinPath(const char* folder, const char* name)
{
    char* joined = nullptr;
    CorOSServices::MakePath(folder, name, &joined);
    return TakeOwnedString(joined);
}

std::string FolderPartOf(const char* path)
{
    return SplitIntoParts(path).folder;
}

std::string FileNameOf(const char* path)
{
    return SplitIntoParts(path).file;
}
