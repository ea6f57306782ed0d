#pragma once

#include <string>

// The Steam client is started directly, not through cmd. Names and folders
// reach it between double quotes: one holding a double quote would end the
// quoting and pass the rest to Steam as arguments of its own.

// True for null and for text without a double quote.
bool CanQuoteForSteam(const char* text);

// "-applaunch <appId>"
std::string AppLaunchArgument(int appId);

// "<steamExe>" <arguments>, followed by +map "<mapName>" when mapName is not null.
std::string SteamCommandLine(const std::string& steamExe, const std::string& arguments, const char* mapName);

// Starts the command line without waiting for it.
// @return 0 when the process started, -1 when it could not be started.
int StartSteam(std::string commandLine);
