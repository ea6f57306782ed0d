// The manifest and owner files on disk.
#include "InstallManifest.h"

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
    return RewriteTextFileOwnBeside(ManifestPathOf(archiveFolder).c_str(), text.c_str(), text.size()) == 0;
}

bool ReadManifest(const std::string& archiveFolder, InstallManifest& out)
{
    std::string text;
    return ReadWholeFile(ManifestPathOf(archiveFolder).c_str(), true, text) && ParseManifest(text, out);
}

bool IsOwnedFolder(const std::string& folder, const std::string& id)
{
    std::string text;
    if (!ReadWholeFile(OwnerFilePathOf(folder).c_str(), true, text) || text.empty() || text.back() != '\n')
        return false;
    text.pop_back();
    const std::string installedName = InstalledNameOfId(id);
    return !installedName.empty() && InstalledNameOfId(text) == installedName;
}
