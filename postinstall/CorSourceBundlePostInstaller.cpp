#include "CorSourceBundlePostInstaller.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "AsciiCase.h"
#include "CommandLine.h"
#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "FolderTree.h"
#include "GameRootFolder.h"
#include "GeneratedModFiles.h"
#include "HostProgramFolder.h"
#include "InstallRecords.h"
#include "OwnedString.h"
#include "PathRules.h"
#include "PathText.h"
#include "Utf16File.h"
#include "WholeFile.h"

namespace {

// The chapter menu offers the first maps; the map list holds them all. The
// front end ships pictures for this many chapters.
constexpr size_t kMaxChapters = 15;

// The maps that the install placed in the folder's maps folder, in the
// order of the archive's .bsp entries, each name once; a map's name is its
// file name without the ".bsp". A map the install left out (a name that is
// no plain map name, a failed copy) is not offered.
std::vector<std::string> PlacedMapNamesOf(const Cor7zArchive& archive, const std::string& folder)
{
    const std::string mapsFolder = JoinPath(folder.c_str(), "maps");
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const Cor7zArchiveEntry* entry : archive.GetBSPEntries()) {
        const std::string fileName = entry->GetFileName();
        const std::string name = MapNameOf(fileName);
        if (IsPlainMapName(name.c_str()) && IsExistingFile(JoinPath(mapsFolder.c_str(), fileName.c_str())) &&
            seen.insert(AsciiLowerCased(name)).second)
            names.push_back(name);
    }
    return names;
}

// A name with blanks is quoted, or the console would take its first word.
std::string MapCommand(const std::string& name)
{
    return name.find(' ') == std::string::npos ? "map " + name : "map \"" + name + "\"";
}

std::vector<std::string> ChaptersOf(const std::vector<std::string>& maps)
{
    return std::vector<std::string>(maps.begin(), maps.begin() + std::min(maps.size(), kMaxChapters));
}

std::string ChapterTitlesText(const std::string& filePart, const std::vector<std::string>& maps)
{
    std::string text = "\"lang\" \n{\n \"Language\" \"English\" \n\"Tokens\" \n{ \n";
    for (size_t i = 0; i < maps.size(); ++i)
        text += "\"" + filePart + "_Chapter" + std::to_string(i + 1) + "_Title\" \"" + maps[i] + "\" \n";
    return text + "}\n}\n";
}

std::string Numbered(const char* stem, size_t number, const char* extension)
{
    return stem + std::to_string(number) + extension;
}

} // namespace

int CorSourceBundlePostInstaller::PostInstall(const char* folder)
{
    CorArchivePostInstallerBase::PostInstall(folder);
    if (!mArchive)
        return 0;
    const std::string game = mArchive->GetGameName();
    const std::vector<std::string> maps = PlacedMapNamesOf(*mArchive, mInstallFolder);
    const std::vector<std::string> chapters = ChaptersOf(maps);
    // Made with the placement when the installer asked for them; otherwise
    // in one start here (mkdir makes the folders leading to them as well).
    MakeFoldersUnlessThere(FoldersToWriteInto(mInstallFolder));
    NoteWritten(WriteGameInfoForArchive(mArchive, game.c_str(), mInstallFolder.c_str()));
    NoteWritten(WriteClientSchemeFile(mArchive, game.c_str(), mInstallFolder.c_str()));
    WriteChapterTitles(chapters);
    WriteChapterConfigs(chapters);
    WriteUnlockConfig();
    CopyChapterImages(chapters.size());
    WriteMapList(maps);
    return 0;
}

std::vector<std::string> CorSourceBundlePostInstaller::FoldersToWriteInto(const std::string& folder) const
{
    std::vector<std::string> folders;
    for (const char* below : {"resource", "cfg", "materials\\vgui\\chapters"})
        folders.push_back(JoinPath(folder.c_str(), below));
    return folders;
}

std::string CorSourceBundlePostInstaller::InFolder(const char* relativePath) const
{
    return JoinPath(mInstallFolder.c_str(), relativePath);
}

void CorSourceBundlePostInstaller::WriteChapterTitles(const std::vector<std::string>& chapters)
{
    const std::string filePart = mArchive->GetFilePart() ? mArchive->GetFilePart() : "";
    const std::string resourceFolder = InFolder("resource");
    const std::string titles = JoinPath(resourceFolder.c_str(), (filePart + "_english.txt").c_str());
    if (WriteUtf16File(titles, ChapterTitlesText(filePart, chapters)))
        NoteWritten(titles);
}

void CorSourceBundlePostInstaller::WriteChapterConfigs(const std::vector<std::string>& chapters)
{
    const std::string cfgFolder = InFolder("cfg");
    for (size_t i = 0; i < chapters.size(); ++i) {
        const std::string config = JoinPath(cfgFolder.c_str(), Numbered("chapter", i + 1, ".cfg").c_str());
        if (WriteWholeTextFile(config, MapCommand(chapters[i])))
            NoteWritten(config);
    }
}

void CorSourceBundlePostInstaller::WriteUnlockConfig()
{
    const std::string cfgFolder = InFolder("cfg");
    const std::string destination = JoinPath(cfgFolder.c_str(), "config.cfg");
    // Without a game root there is no source: the destination keeps what it
    // held rather than a copy of some \cfg\config.cfg of the current drive.
    const std::string gameRoot = TakeOwnedString(GetGameRootFolder(mArchive->GetGameName().c_str(), kSharedUserName));
    if (!gameRoot.empty())
        CorOSServices::CopyFileA(JoinPath(gameRoot.c_str(), "cfg\\config.cfg").c_str(), destination.c_str());
    if (AppendToTextFile(destination, "\nsv_unlockedchapters \"15\"\n"))
        NoteWritten(destination);
}

void CorSourceBundlePostInstaller::CopyChapterImages(size_t chapterCount)
{
    const std::string hostFolder = GetHostProgramFolder();
    const std::string resources = JoinPath(hostFolder.c_str(), "resources");
    const std::string chapters = InFolder("materials\\vgui\\chapters");
    // An unknown host folder would make the sources relative to the current folder.
    for (size_t number = 1; !hostFolder.empty() && number <= chapterCount; ++number)
        for (const char* extension : {".vmt", ".vtf"}) {
            const std::string picture = Numbered("chapter", number, extension);
            const std::string copy = JoinPath(chapters.c_str(), picture.c_str());
            CorOSServices::CopyFileA(JoinPath(resources.c_str(), picture.c_str()).c_str(), copy.c_str());
            if (IsExistingFile(copy))
                NoteWritten(copy);
        }
}

void CorSourceBundlePostInstaller::WriteMapList(const std::vector<std::string>& maps)
{
    std::string text;
    for (const std::string& map : maps)
        text += map + "\n";
    if (WriteWholeTextFile(InFolder("maplist.txt"), text))
        NoteWritten(InFolder("maplist.txt"));
}
