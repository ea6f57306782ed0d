#pragma once

#include <string>

#include "CorChapterTitleUpgradeFSM.h"

// Rewrites a mod's localisation file under the archive's name: the chapter
// title keys get the archive's file part as their prefix, and the result is
// written as resource\<filePart>_english.txt in UTF-16 little-endian. Serves
// one upgrade.
class CorChapterTitleUpgrader {
public:
    // Null arguments count as empty texts.
    CorChapterTitleUpgrader(const char* folder, const char* localizationFileName, const char* filePart);
    ~CorChapterTitleUpgrader();

    CorChapterTitleUpgrader(const CorChapterTitleUpgrader&) = delete;
    CorChapterTitleUpgrader& operator=(const CorChapterTitleUpgrader&) = delete;

    // Writes nothing when the localisation file cannot be read.
    void UpgradeChapterTitles();

private:
    bool ReadThroughMachine(const std::string& inputPath, std::string* text);

    CorChapterTitleUpgradeFSM mFsm;
    std::string mFolder;
    std::string mLocalizationFileName;
    std::string mFilePart;
};
