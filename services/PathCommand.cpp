/*
 * Joins the command and its quoted paths in a local, writable string, because RunCommand takes a
 * char*: "mkdir" with C:\a becomes cmd /c mkdir "C:\a".
 */
#include "PathCommand.h"

#include "CorOSServices.h"

int RunCommandOnPaths(const std::string& command, std::initializer_list<std::string> paths, int wait)
{
    std::string commandLine = "cmd /c " + command;
    for (const std::string& path : paths)
        commandLine += " \"" + path + "\"";
    return CorOSServices::RunCommand(&commandLine[0], wait);
}
