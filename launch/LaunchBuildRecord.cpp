/*
 * Keeps, per game, a text record of the files a launch built, and tells whether such a file is
 * still the one recorded. BuiltFileAsItIs takes size and CRC from disk, WriteLaunchBuiltFiles
 * stores them as lines, and ReadLaunchBuiltFiles parses them back for IsStillAsBuilt to compare
 * with the disk again. A file without proof keeps its path through all of this but never passes
 * that comparison.
 */
#include "LaunchBuildRecord.h"

#include <cstdio>
#include <cstdlib>

#include "CommandLine.h"
#include "Crc32.h"
#include "FolderTree.h"
#include "InstallRecords.h"
#include "LineList.h"
#include "PathRules.h"
#include "PathText.h"
#include "TextFileRewrite.h"

namespace {

const char kFieldSeparator = '\t';

// <appdata>\Corvan\Launch\<game>.txt; "" for a game name that is no plain name.
std::string RecordPathFor(const char* game)
{
    const std::string productFolder = FolderPartOf(InstallDataRootFolder().c_str());
    // The null test must come before the name is made into a string.
    if (productFolder.empty() || !game || !IsPlainFolderName((std::string(game) + ".txt").c_str()))
        return std::string();
    return JoinPath(JoinPath(productFolder.c_str(), "Launch").c_str(), (std::string(game) + ".txt").c_str());
}

bool IsDigits(const std::string& text, const char* digits)
{
    // Twenty digits are the length of the largest 64-bit number, 18446744073709551615.
    return !text.empty() && text.size() <= 20 && text.find_first_not_of(digits) == std::string::npos;
}

// "<path>\t<size>\t<crc>"; a line that is only a path, or whose fields are
// not a decimal size and eight hexadecimal digits, is a path without proof.
LaunchBuiltFile BuiltFileOfLine(const std::string& line)
{
    LaunchBuiltFile file;
    // The fields are sought from the end: in "p.pak", tab, "12", tab, "0000ab34" the tabs are at 8
    // and 5. A tab at position 0 can have none before it, and crcAt - 1 would wrap round.
    const size_t crcAt = line.rfind(kFieldSeparator);
    const size_t sizeAt = crcAt == std::string::npos || crcAt == 0 ? std::string::npos
                                                                    : line.rfind(kFieldSeparator, crcAt - 1);
    if (sizeAt == std::string::npos) {
        file.path = line;
        return file;
    }
    file.path = line.substr(0, sizeAt);
    const std::string size = line.substr(sizeAt + 1, crcAt - sizeAt - 1);
    const std::string crc = line.substr(crcAt + 1);
    if (IsDigits(size, "0123456789") && crc.size() == 8 && IsDigits(crc, "0123456789abcdefABCDEF")) {
        file.hasProof = true;
        file.size = std::strtoull(size.c_str(), nullptr, 10);
        file.crc = static_cast<uint32_t>(std::strtoul(crc.c_str(), nullptr, 16));
    }
    return file;
}

std::string LineOf(const LaunchBuiltFile& file)
{
    if (!file.hasProof)
        return file.path;
    // The longest text takes 31 bytes: two tabs, 20 digits, 8 digits and the terminator. The CRC
    // is padded with zeros because BuiltFileOfLine accepts exactly eight digits.
    char fields[48];
    std::snprintf(fields, sizeof fields, "%c%llu%c%08x", kFieldSeparator, file.size, kFieldSeparator,
                  static_cast<unsigned>(file.crc));
    return file.path + fields;
}

} // namespace

std::vector<LaunchBuiltFile> ReadLaunchBuiltFiles(const char* game)
{
    std::string text;
    std::vector<LaunchBuiltFile> files;
    if (ReadTextFile(RecordPathFor(game).c_str(), text))
        for (const std::string& line : LinesOfText(text))
            if (!line.empty())
                files.push_back(BuiltFileOfLine(line));
    return files;
}

bool WriteLaunchBuiltFiles(const char* game, const std::vector<LaunchBuiltFile>& files)
{
    const std::string record = RecordPathFor(game);
    if (record.empty())
        return false;
    // Removing a record that does not exist fails, yet counts as success, since no record is what
    // was asked for.
    if (files.empty())
        return std::remove(record.c_str()) == 0 || !IsExistingFile(record);
    std::string text;
    for (const LaunchBuiltFile& file : files)
        text += LineOf(file) + "\n";
    MakeFolderUnlessThere(FolderPartOf(record.c_str()));
    return RewriteTextFile(record.c_str(), text.c_str(), text.size()) == 0;
}

LaunchBuiltFile BuiltFileAsItIs(const std::string& path)
{
    LaunchBuiltFile file;
    file.path = path;
    file.hasProof = IsExistingFile(path) && FileCrc32(path, file.crc, file.size);
    return file;
}

bool IsStillAsBuilt(const LaunchBuiltFile& file)
{
    if (!file.hasProof)
        return false;
    // The whole file is read again, so a change that keeps its size still shows in the CRC.
    const LaunchBuiltFile now = BuiltFileAsItIs(file.path);
    return now.hasProof && now.size == file.size && now.crc == file.crc;
}
