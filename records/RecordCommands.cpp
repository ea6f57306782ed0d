#include "RecordCommands.h"

#include <string>

#include "CommandLine.h"
#include "CorOSServices.h"

char* GetTempFilePath(const char* name)
{
    char* path = nullptr;
    CorOSServices::MakePath(CorOSServices::GetTempFolder(), name, &path);
    return path;
}

int ListFolderToFile(const char* folder, const char* listPath)
{
    if (!folder || !listPath)
        return -1;
    return CommandLine("dir /B").AddQuoted(folder).Add(">").AddQuoted(listPath).Run(1);
}

int RunPathCommand(const char* format, const char* path, int wait)
{
    if (!format || !path || !IsCommandLineSafe(path))
        return -1;
    std::string command = format;
    const size_t slot = command.find("%s");
    if (slot == std::string::npos)
        return -1;
    command.replace(slot, 2, path);
    return CorOSServices::RunCommand(&command[0], wait);
}
