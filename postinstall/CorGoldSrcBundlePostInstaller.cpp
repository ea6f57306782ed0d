#include "CorGoldSrcBundlePostInstaller.h"

#include <cstring>

#include "Cor7zArchive.h"
#include "GeneratedModFiles.h"

namespace {

// Anywhere in the archive: even one that did not land directly in the mod
// folder means the author chose the game list, and none is generated.
bool BringsLiblist(const Cor7zArchive& archive)
{
    for (const Cor7zArchiveEntry* entry : archive.GetAllEntries())
        if (entry->GetType() == e7Z_ENTRY_FILE && entry->GetPath() && std::strstr(entry->GetPath(), "liblist.gam"))
            return true;
    return false;
}

} // namespace

int CorGoldSrcBundlePostInstaller::PostInstall(const char* folder)
{
    CorArchivePostInstallerBase::PostInstall(folder);
    WriteLiblistForArchive();
    return 0;
}

void CorGoldSrcBundlePostInstaller::WriteLiblistForArchive()
{
    if (!mArchive || mArchive->GetAllEntries().empty() || BringsLiblist(*mArchive))
        return;
    NoteWritten(WriteLiblistFile(mArchive->GetFilePart(), mArchive->GetGameName().c_str(), mInstallFolder.c_str()));
}
