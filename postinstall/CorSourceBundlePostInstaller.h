#pragma once

#include <string>
#include <vector>

#include "CorArchivePostInstallerBase.h"

// A Source game only offers maps of a mod through its chapter menu, so a
// bundle gets the files that make each of its maps a chapter.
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
