#include "CorChapterTitleUpgrader.h"

#include <cstdio>
#include <vector>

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

void CorChapterTitleUpgrader::UpgradeChapterTitles()
{
    if (mLocalizationFileName.empty())
        return;
    const std::string resourceFolder = mFolder + "\\resource\\";
    std::string text;
    if (!ReadThroughMachine(resourceFolder + mLocalizationFileName, &text))
        return;

    std::vector<ChapterKeyRename> renames;
    for (const auto& title : mFsm.GetChapterTitles())
        renames.push_back({title.first, RenamedChapterKey(title.first, mFilePart)});
    WriteUtf16File(resourceFolder + mFilePart + "_english.txt", RenameFirstOccurrences(text, renames));
}

// Feeds the file's ASCII bytes (2 to 127) to the machine and keeps them as
// the text; the other bytes, among them the byte-order mark and the zero
// high bytes of UTF-16, are dropped.
bool CorChapterTitleUpgrader::ReadThroughMachine(const std::string& inputPath, std::string* text)
{
    FILE* in = std::fopen(inputPath.c_str(), "rb");
    if (!in)
        return false;
    char block[65536];
    size_t read = 0;
    while ((read = std::fread(block, 1, sizeof block, in)) > 0) {
        for (size_t i = 0; i < read; ++i) {
            const unsigned char byte = static_cast<unsigned char>(block[i]);
            if (byte < 2 || byte > 127)
                continue;
            mFsm.ProcessCharacter(static_cast<char>(byte));
            text->push_back(static_cast<char>(byte));
        }
    }
    std::fclose(in);
    return true;
}
