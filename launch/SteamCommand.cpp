/*
 * Joins the command line for the Steam client and starts it; nothing is escaped here, so names
 * have to pass CanQuoteForSteam beforehand.
 */
#include "SteamCommand.h"

#include <cstring>

#include "CorOSServices.h"

bool CanQuoteForSteam(const char* text)
{
    return !text || !std::strchr(text, '"');
}

std::string AppLaunchArgument(int appId)
{
    return "-applaunch " + std::to_string(appId);
}

std::string SteamCommandLine(const std::string& steamExe, const std::string& arguments, const char* mapName)
{
    std::string line = "\"" + steamExe + "\" " + arguments;
    if (mapName)
        line += std::string(" +map \"") + mapName + "\"";
    return line;
}

int StartSteam(std::string commandLine)
{
    // The by-value parameter gives RunCommand a writable buffer belonging to this call.
    return CorOSServices::RunCommand(&commandLine[0], 0) == -1 ? -1 : 0;
}
