#pragma once

#include "CorArchivePostInstallerBase.h"

// A bundle of maps for a GoldSrc game: the mod folder gets a liblist.gam
// unless the archive brings one of its own.
class CorGoldSrcBundlePostInstaller : public CorArchivePostInstallerBase {
public:
    // @return 0
    int PostInstall(const char* folder) override;

private:
    void WriteLiblistForArchive();
};
