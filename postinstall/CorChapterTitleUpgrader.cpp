/*
 * Writes a mod's localisation text again under the name of its file part, with the chapter title
 * keys renamed to match. One pass over the input gives both the text and, through the machine, the
 * titles to rename, so the reading has to come before the renaming.
 */
#include "CorChapterTitleUpgrader.h"

#include <cstdio>

#include "ChapterKeyRenaming.h"
#include "Utf16File.h"

CorChapterTitleUpgrader::CorChapterTitleUpgrader(const char* folder, const char* localizationFileName,
                                                 const char* filePart)
    : mFolder(folder ? folder : ""),
      mLocalizationFileName(localizationFileName ? localizationFileName : ""),
      mFilePart(filePart ? filePart : "")
{
}

CorChapterTitleUpgrader::~CorChapterTitleUpgrader() = default;

std::string CorChapterTitleUpgrader::UpgradeChapterTitles()
{
    // Without a name the path would be the resource folder itself.
    if (mLocalizationFileName.empty())
        return "";
    const std::string resourceFolder = mFolder + "\\resource\\";
    std::string text;
    if (!ReadThroughMachine(resourceFolder + mLocalizationFileName, &text))
        return "";
    // A file part of mymod gives resource\mymod_english.txt.
    const std::string titles = resourceFolder + mFilePart + "_english.txt";
    return WriteUtf16File(titles, RenameChapterTitleKeys(text, mFsm.GetChapterTitles(), mFilePart)) ? titles : "";
}

bool CorChapterTitleUpgrader::ReadThroughMachine(const std::string& inputPath, std::string* text)
{
    FILE* in = std::fopen(inputPath.c_str(), "rb");
    if (!in)
        return false;
    char block[65536];
    size_t read = 0;
    while ((read = std::fread(block, 1, sizeof block, in)) > 0)
        FeedLocalizationBytes(mFsm, block, read, *text);
    std::fclose(in);
    return true;
}
