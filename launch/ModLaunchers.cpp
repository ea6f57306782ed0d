#include "ModLaunchers.h"

#include "InstalledFolder.h"

namespace {

constexpr int kHalfLifeAppId = 70;

} // namespace

void SimpleModLauncher::BuildArguments()
{
    StoreArguments(mModFolder.value_or(""));
}

void FullPathBasedModLauncher::BuildArguments()
{
    StoreArguments(GetInstalledFolderForArchive(TextOf(mModFolder)));
}

IModLauncher* GetLauncherForAppID(int appID)
{
    if (appID == kHalfLifeAppId) {
        static SimpleModLauncher simple;
        return &simple;
    }
    static FullPathBasedModLauncher fullPath;
    return &fullPath;
}
