#include "PlacementKind.h"

#include "GameRootFolder.h"
#include "GameTable.h"
#include "OwnedString.h"
#include "PathText.h"
#include "corworks.h"

namespace {

// Beside the game's content folder, as the single-player games read a mod
// or bundle that is a game of its own; sourcemods is the installer's
// choice for Source mods.
class ModFolderKind : public PlacementKind {
public:
    std::string TargetFolder(const std::string& game, const std::string& installedName) const override
    {
        const std::string root = TakeOwnedString(GetGameRootFolder(game.c_str(), "common"));
        return root.empty() ? "" : JoinPath(root.c_str(), installedName.c_str());
    }
    bool MakesModFiles() const override { return true; }
    bool StartsWithMap() const override { return false; }
};

// A folder of its own below a folder of the content folder that the game
// mounts whole, each of its folders as if it were the content folder:
// custom\ (the multiplayer Source games) or addons\ (Garry's Mod).
class MountedFolderKind : public PlacementKind {
public:
    explicit MountedFolderKind(const char* mountedFolder) : mMountedFolder(mountedFolder) {}

    std::string TargetFolder(const std::string& game, const std::string& installedName) const override
    {
        const std::string folder = FolderOfInstallations(game);
        return folder.empty() ? "" : JoinPath(folder.c_str(), installedName.c_str());
    }
    std::string FolderOfInstallations(const std::string& game) const override
    {
        const std::string content = ContentFolderOfGame(game);
        return content.empty() ? "" : JoinPath(content.c_str(), mMountedFolder);
    }
    bool MakesModFiles() const override { return false; }
    bool StartsWithMap() const override { return true; }

private:
    const char* mMountedFolder;
};

// <content>_addon beside the content folder, which a GoldSrc multiplayer
// game reads when "Allow custom addon content" is set: one folder for
// every installation of the game.
class SharedAddonFolderKind : public PlacementKind {
public:
    std::string TargetFolder(const std::string& game, const std::string&) const override
    {
        return SharedFolder(game);
    }
    std::string SharedFolder(const std::string& game) const override
    {
        const std::string content = ContentFolderOfGame(game);
        return content.empty() ? "" : content + "_addon";
    }
    bool MakesModFiles() const override { return false; }
    bool StartsWithMap() const override { return true; }
};

} // namespace

std::string PlacementKind::FolderOfInstallations(const std::string&) const
{
    return "";
}

std::string PlacementKind::SharedFolder(const std::string&) const
{
    return "";
}

const PlacementKind& PlacementKindOf(const std::string& game)
{
    static const ModFolderKind modFolder;
    static const MountedFolderKind custom("custom");
    static const MountedFolderKind addons("addons");
    static const SharedAddonFolderKind sharedAddon;
    const SteamGame* row = FindSteamGame(game.c_str());
    switch (row ? row->placement : ContentPlacement::kModFolder) {
    case ContentPlacement::kCustomFolder:
        return custom;
    case ContentPlacement::kAddonsFolder:
        return addons;
    case ContentPlacement::kSharedAddonFolder:
        return sharedAddon;
    default:
        return modFolder;
    }
}

std::string ContentFolderOfGame(const std::string& game)
{
    return FolderPartOf(TakeOwnedString(GetMapsPathForGame(game.c_str())).c_str());
}
