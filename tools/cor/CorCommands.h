#pragma once

#include <string>
#include <vector>

#include "CommandLineParser.h"
#include "Console.h"
#include "Report.h"
#include "corworks.h"

// The subcommands of cor.exe, each over the library's C API; every one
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
int RestoreCommand(const ParsedCommandLine& line);
int SteamCommand(const ParsedCommandLine& line);
int VersionCommand(const ParsedCommandLine& line);

// Helpers the commands share.

// The --user option when Steam lists that user, it has records, or it is the
// shared user "common"; else the first user Steam lists. False after a
// message saying what is missing; with required false, no user at all is
// fine ("" then).
bool FindUser(const ParsedCommandLine& line, std::string& user, bool required = true);
// The same, but takes any --user as it is (with Steam there): for a command
// whose library call reads that user's records and so tells whether it has
// them. Its failures go through FailNoInstallation, which then refuses an
// unlisted user without records as FindUser does.
bool FindUserOfRecords(const ParsedCommandLine& line, std::string& user, bool required = true);
// Steam lists no such user (with the users it lists); eEXIT_FAILURE.
int FailUnlistedUser(const std::string& user);
// A user Steam does not list that has no installation (of installations
// found): refused as no user rather than for the installation.
bool IsUserWithoutRecords(const std::string& user, int installations);
// False after a message listing the known games when game is none of them.
bool CheckGameName(const std::string& game);
// That game is none of games: names the closest of them and all; eEXIT_FAILURE.
int FailUnknownGame(const std::string& game, const std::vector<std::string>& games);
// The installed names of the user's installations.
std::vector<std::string> InstallationNames(const std::string& user);
// The user has no installation of that name: names the closest one it has;
// status is the library's that told so. eEXIT_FAILURE.
int FailNoInstallation(const std::string& installed, const std::string& user, int status = kNoLibraryStatus);
// A mod type as everywhere in cor's reports: {"number": 4, "name": "bundle"}.
Report ModTypeReport(int modType);
// A path in a report, as the file system names it (null for none): every
// document shows paths so, whatever case the registry or the command line
// gave them in.
Report PathReport(const std::string& path);
// What a command that changes something did: the sentence, or with --json
// the report as a JSON document; eEXIT_OK.
int ShowOutcome(const ParsedCommandLine& line, const std::string& sentence, const Report& report);
// The library finds 7zr.exe beside itself or in the folders of PATH; without
// it an archive lists as empty, which would read as "nothing to install".
bool IsSevenZipMissing();
int FailWithoutSevenZip();
// The names separated by ", ".
std::string Joined(const std::vector<std::string>& names);
// Takes a string the library handed out and releases it (CorFree); "" for null.
std::string TakeLibraryText(char* text);
// The Steam folder; "" without Steam.
std::string SteamFolder();
// The failure of the library's last call, as CorLastStatus tells it.
struct LibraryCause {
    int status;
    std::string subject;
};
LibraryCause LastCause();

// One installation of a user, as CorListInstallations lists it.
struct Installation {
    std::string name;
    std::string game;
    int modType = eMOD_TYPE_NONE;
    std::string date;
};
// False when the user has no installation of that name (in any letter case,
// as Windows names folders).
bool FindInstallation(const std::string& user, const std::string& name, Installation& found);
