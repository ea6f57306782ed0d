// The backup of a user's records: the whole user folder in one 7z archive.
#include <cstdio>
#include <memory>
#include <string>

#include "Cor7zArchive.h"
#include "CorOSServices.h"
#include "PathRules.h"
#include "PathText.h"
#include "TextFileRewrite.h"
#include "corworks.h"

void ArchiveUserFolder(const char* destinationFolder, const char* user)
{
    const std::unique_ptr<char[]> userFolder(CorOSServices::GetInstallDataFolder(user));
    if (!userFolder || !destinationFolder || !FitsPathLength({destinationFolder}))
        return;
    const std::string archive = JoinPath(destinationFolder, (std::string(user) + ".7z").c_str());
    // 7zr adds to an archive that exists: the backup is made afresh beside
    // the old one, which it replaces only once it is complete.
    const std::string fresh = archive + ".new";
    std::remove(fresh.c_str());
    if (Cor7zArchive::MakeArchive(userFolder.get(), fresh.c_str()) != 0 || !MoveFileOver(fresh.c_str(), archive.c_str()))
        std::remove(fresh.c_str());
}
