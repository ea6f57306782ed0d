#include "RecordCommands.h"

#include <cstring>
#include <string>

#include "CorOSServices.h"

namespace {

bool CanStandInQuotes(const char* path)
{
    return path && !std::strchr(path, '"');
}

} // namespace

char* GetTempFilePath(const char* name)
{
    char* path = nullptr;
    CorOSServices::MakePath(CorOSServices::GetTempFolder(), name, &path);
    return path;
}

int ListFolderToFile(const char* folder, const char* listPath)
{
    if (!CanStandInQuotes(folder) || !CanStandInQuotes(listPath))
        return -1;
    std::string command = std::string("cmd /c dir /B \"") + folder + "\" > \"" + listPath + "\"";
    return CorOSServices::RunCommand(&command[0], 1);
}

int RunPathCommand(const char* format, const char* path, int wait)
{
    if (!format || !CanStandInQuotes(path))
        return -1;
    std::string command = format;
    const size_t slot = command.find("%s");
    if (slot == std::string::npos)
        return -1;
    command.replace(slot, 2, path);
    return CorOSServices::RunCommand(&command[0], wait);
}
