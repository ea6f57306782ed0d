#pragma once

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
};
