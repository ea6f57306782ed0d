#pragma once

#include <string>

#include "RemovalPlan.h"

// The one answer install and uninstall share: where an installation may lie
// so that uninstalling removes it again.

// What Steam shows now around an installation of game under installedName:
// the sourcemods folder, the game's root folder with the content folders the
// library knows there, and the folder of every app Steam lists. The records
// of other installations and the marks on disk are the uninstall's to add.
RemovalSurroundings SteamSurroundingsOf(const std::string& game, const std::string& installedName);

// "" when uninstalling would remove target as the folder of the
// installation installedName of game; else why it would not, so that an
// install refuses the target before anything is written.
std::string WhyUninstallWouldKeep(const std::string& target, const std::string& installedName,
                                  const std::string& game);
