#pragma once

#include <string>
#include <vector>

#include "CorArchivePostInstallerBase.h"

// A Source game only offers maps of a mod through its chapter menu, so a
// bundle gets the files that make its placed maps chapters: the first
// fifteen, all of them unlocked (sv_unlockedchapters "15"), each with a
// picture; every placed map is in the map list.
class CorSourceBundlePostInstaller : public CorArchivePostInstallerBase {
public:
    // @return 0
    int PostInstall(const char* folder) override;
    std::vector<std::string> FoldersToWriteInto(const std::string& folder) const override;

private:
    void WriteChapterTitles(const std::vector<std::string>& chapters);
    void WriteChapterConfigs(const std::vector<std::string>& chapters);
    void WriteUnlockConfig();
    void CopyChapterImages(size_t chapterCount);
    void WriteMapList(const std::vector<std::string>& maps);

    std::string InFolder(const char* relativePath) const;
};
