// The manifest and owner files on disk.
#include "InstallManifest.h"

#include "AsciiCase.h"
#include "PathText.h"
#include "TextFileRewrite.h"
#include "WholeFile.h"

std::string ManifestPathOf(const std::string& archiveFolder)
{
    return JoinPath(archiveFolder.c_str(), "Manifest.txt");
}

std::string OwnerFilePathOf(const std::string& targetFolder)
{
    return JoinPath(targetFolder.c_str(), "corworks-installation.txt");
}

bool WriteManifest(const std::string& archiveFolder, const InstallManifest& manifest)
{
    const std::string text = ManifestText(manifest);
    // The rewrite reports success as 0, which becomes true here.
    return RewriteTextFileOwnBeside(ManifestPathOf(archiveFolder).c_str(), text.c_str(), text.size()) == 0;
}

bool ReadManifest(const std::string& archiveFolder, InstallManifest& out)
{
    std::string text;
    // Parsing runs only after the file was read, so out is untouched when there is no readable
    // manifest.
    return ReadWholeFile(ManifestPathOf(archiveFolder).c_str(), true, text) && ParseManifest(text, out);
}

std::string OwnerIdOf(const std::string& folder)
{
    std::string text;
    // An id counts only when the file ends in a line feed: "abc\n" gives "abc", while "abc" gives
    // "", so a file cut short never yields part of an id.
    if (!ReadWholeFile(OwnerFilePathOf(folder).c_str(), true, text) || text.empty() || text.back() != '\n')
        return "";
    text.pop_back();
    return text;
}

std::string InstalledNameOfOwnerFile(const std::string& folder)
{
    return InstalledNameOfId(OwnerIdOf(folder));
}

bool IsOwnedFolder(const std::string& folder, const std::string& id)
{
    // Without the test for an empty name, an id that has no installed name would match a folder
    // whose owner file gives none either, and that folder would count as owned.
    const std::string installedName = InstalledNameOfId(id);
    // Installed names are file names, which Windows compares without case.
    return !installedName.empty() && EqualsIgnoringCase(InstalledNameOfOwnerFile(folder), installedName);
}
