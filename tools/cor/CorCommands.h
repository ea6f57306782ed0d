#pragma once

#include <string>
#include <vector>

#include "CommandLineParser.h"

// The subcommands of cor.exe, each over the library's exports; every one
// returns the exit status and writes its own messages.
int InstallCommand(const ParsedCommandLine& line);
int InstallMapCommand(const ParsedCommandLine& line);
int InspectCommand(const ParsedCommandLine& line);
int DownloadCommand(const ParsedCommandLine& line);
int ListCommand(const ParsedCommandLine& line);
int MapsCommand(const ParsedCommandLine& line);
int PlayedCommand(const ParsedCommandLine& line);
int RateCommand(const ParsedCommandLine& line);
int PlayCommand(const ParsedCommandLine& line);
int UninstallCommand(const ParsedCommandLine& line);
int CleanupCommand(const ParsedCommandLine& line);
int VerifyCommand(const ParsedCommandLine& line);
int BackupCommand(const ParsedCommandLine& line);
int SteamCommand(const ParsedCommandLine& line);

// Helpers the commands share.

// The --user option, else the first user Steam lists; "" when there is none.
std::string UserFor(const ParsedCommandLine& line);
// Fails with a message naming --user when UserFor found nobody.
int FailWithoutUser();
// The library finds 7zr.exe as HelperProgramPath tells; without it an
// archive lists as empty, which would read as "nothing to install".
bool IsSevenZipMissing();
int FailWithoutSevenZip();
// What a mod type number means.
const char* ModTypeName(int modType);
// Takes a string the library handed out and releases it; "" for null.
std::string TakeLibraryText(char* text);
// Takes a null-terminated line list the library handed out and releases it.
std::vector<std::string> TakeLibraryLines(char** lines);
