#pragma once

#include <string>

#include "CorChapterTitleUpgradeFSM.h"

// Gives a mod's chapter title keys the archive's name as their prefix, so
// that the titles of several installed mods do not collide. Serves one
// upgrade: the machine keeps what it collected.
class CorChapterTitleUpgrader {
public:
    // Null arguments count as empty texts.
    CorChapterTitleUpgrader(const char* folder, const char* localizationFileName, const char* filePart);
    ~CorChapterTitleUpgrader();

    CorChapterTitleUpgrader(const CorChapterTitleUpgrader&) = delete;
    CorChapterTitleUpgrader& operator=(const CorChapterTitleUpgrader&) = delete;

    // Writes nothing when the localisation file cannot be read.
    // @return the path of the file written, "" when none was.
    std::string UpgradeChapterTitles();

private:
    bool ReadThroughMachine(const std::string& inputPath, std::string* text);

    CorChapterTitleUpgradeFSM mFsm;
    std::string mFolder;
    std::string mLocalizationFileName;
    std::string mFilePart;
};
