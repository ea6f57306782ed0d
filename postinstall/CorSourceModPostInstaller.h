#pragma once

#include "CorArchivePostInstallerBase.h"

// A Source mod: its GameInfo.txt gets the game's search paths (the old file
// kept as a backup), and its chapter titles are written again under the
// archive's name, so that two mods never share a localisation file.
class CorSourceModPostInstaller : public CorArchivePostInstallerBase {
public:
    // @return 0
    int PostInstall(const char* folder) override;

private:
    // GameInfo.txt and its backup, as the upgrade left them.
    void NoteUpgradedGameInfo();
};
