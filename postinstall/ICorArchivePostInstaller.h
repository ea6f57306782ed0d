#pragma once

#include <string>
#include <vector>

// What runs after an installer placed an archive: writes or rewrites the files
// that make the placed content playable (game information, chapter titles,
// game list). Owned and run by the installer, once, as its last step.
class ICorArchivePostInstaller {
public:
    virtual ~ICorArchivePostInstaller() = default;
    // folder: where the archive was installed (never null).
    // @return 0: a post-installer reports nothing; each step leaves what it
    //         cannot write as it was.
    virtual int PostInstall(const char* folder) = 0;
    // The folders that PostInstall writes into below folder, which the
    // installer makes with its own commands, so that they cost no start of
    // their own.
    virtual std::vector<std::string> FoldersToWriteInto(const std::string& folder) const
    {
        (void)folder;
        return {};
    }
    // The files that the last PostInstall wrote or rewrote (full paths), so
    // that the installation's manifest lists them with their final bytes.
    virtual std::vector<std::string> WrittenFiles() const { return {}; }
};
