#pragma once

#include <string>
#include <vector>

#include "GameOffer.h"
#include "TaskWatch.h"

// What the window's actions call in the library, one function each, and the
// sentence that tells the player how it went. Each runs on the thread that
// calls it; the long ones (install, uninstall) report to a TaskWatch, so a
// front end runs them on a worker thread. user is the Steam user the
// window shows ("" for the one Steam would pick); names are UTF-8.

struct TaskResult {
    int status = COR_OK;   // what the library returned
    std::string text;      // for the player: what happened, or what went wrong
    std::string installed; // the installed name, after an install that placed something
    // After an install: what the game needs to read it, for the player to read once ("" for nothing).
    std::string note;
    // After an install that NeedsGame: the games Steam has to choose from, those the content points at first.
    std::vector<GameChoice> games;
    bool Succeeded() const { return status == COR_OK; }
};

// What a long task is, for what a player may do while it runs.
enum class TaskKind { kInstall, kUninstall, kVerify, kPlay, kBackup, kRestore };
// Whether Cancel can stop the task now, in the phase it last reported
// (-1 before any): an install past its last safe point and an uninstall
// run to their end; a check stops at any file.
bool Stoppable(TaskKind kind, int phase);

// password "" for none; a locked archive fails with COR_PASSWORD_NEEDED,
// COR_HEADERS_ENCRYPTED or COR_WRONG_PASSWORD, which NeedsPassword tells.
// game "" for the one the archive's name or content tells; an archive
// that tells none fails as NeedsGame says, with the games to offer.
TaskResult InstallArchive(const std::string& archive, const std::string& user, TaskWatch& watch,
                          const std::string& password = "", const std::string& game = "");
bool NeedsPassword(int status);
bool NeedsGame(int status);
// Downloads the archive into downloadFolder (made when missing), under the
// name the address ends in, then installs it; the download is removed once
// installed and stays after a failed install, for another try, which the
// failure's words say.
TaskResult InstallFromAddress(const std::string& address, const std::string& downloadFolder, const std::string& user,
                              TaskWatch& watch, const std::string& password = "", const std::string& game = "");
// A single map file (.bsp), installed for game; game "" asks for one as
// NeedsGame says, offering every game Steam has.
bool IsSingleMap(const std::string& path);
TaskResult InstallMap(const std::string& map, const std::string& game, const std::string& user, TaskWatch& watch);
// Says what stayed because another installation (another user's too) names it.
TaskResult Uninstall(const std::string& installed, const std::string& user, TaskWatch& watch);
// map "" starts the installation's first map, or the mod; a map named is
// recorded as played now.
TaskResult Play(const std::string& installed, const std::string& map, const std::string& user);
TaskResult Verify(const std::string& installed, const std::string& user, TaskWatch& watch);
// stars 0 (not rated) to kMostStars; others are refused with the range.
TaskResult Rate(const std::string& installed, const std::string& map, int stars, const std::string& user);
TaskResult Backup(const std::string& folder, const std::string& user);
// The file a backup of the user's records into folder writes.
std::string BackupFile(const std::string& folder, const std::string& user);
// COR_RECORDS_NEWER asks the player whether to restore with force.
TaskResult Restore(const std::string& backup, const std::string& user, bool force);
