#include "CorChapterTitleUpgrader.h"

#include <cstdio>
#include <vector>

#include "ChapterKeyRenaming.h"

namespace {

// The 8-bit text as UTF-16 little-endian with a byte-order mark.
void WriteAsUtf16(const std::string& path, const std::string& text)
{
    std::vector<char> bytes = {'\xFF', '\xFE'};
    bytes.reserve(2 + 2 * text.size());
    for (char character : text) {
        bytes.push_back(character);
        bytes.push_back('\0');
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

} // namespace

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
    WriteAsUtf16(resourceFolder + mFilePart + "_english.txt", RenameFirstOccurrences(text, renames));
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
