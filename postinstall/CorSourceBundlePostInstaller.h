#pragma once

#include <string>
#include <vector>

#include "CorArchivePostInstallerBase.h"

// A bundle of maps for a Source game becomes a mod whose chapter menu offers
// one chapter per map: game information, client scheme, chapter titles and
// configurations, the unlock setting, chapter pictures and a map list.
class CorSourceBundlePostInstaller : public CorArchivePostInstallerBase {
public:
    // @return 0
    int PostInstall(const char* folder) override;

private:
    void WriteChapterTitles(const std::vector<std::string>& maps);
    void WriteChapterConfigs(const std::vector<std::string>& maps);
    void WriteUnlockConfig();
    void CopyChapterImages(size_t mapCount);
    void WriteMapList(const std::vector<std::string>& maps);

    std::string InFolder(const char* relativePath) const;
};
