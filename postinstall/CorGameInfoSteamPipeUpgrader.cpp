#include "CorGameInfoSteamPipeUpgrader.h"

#include <cstdio>

#include "CorGameInfoUpgradeFSM.h"
#include "CorOSServices.h"
#include "CorStorePrefs.h"
#include "OwnedString.h"

namespace {

// Copies in to out through the machine, with "\n<searchPath>\n" inserted
// before each SearchPaths block's closing brace. False when a read or a
// write failed.
bool RewriteWithSearchPath(FILE* in, FILE* out, const std::string& searchPath)
{
    const std::string insertion = "\n" + searchPath + "\n";
    CorGameInfoUpgradeFSM fsm;
    char block[65536];
    std::string rewritten;
    size_t read = 0;
    while ((read = std::fread(block, 1, sizeof block, in)) > 0) {
        rewritten.clear();
        AppendWithSearchPathInsertions(fsm, block, read, insertion, rewritten);
        if (std::fwrite(rewritten.data(), 1, rewritten.size(), out) != rewritten.size())
            return false;
    }
    return !std::ferror(in);
}

} // namespace

CorGameInfoSteamPipeUpgrader::CorGameInfoSteamPipeUpgrader(const char* modFolder, const char* gameName)
{
    SetPath(modFolder);
    SetGame(gameName);
}

CorGameInfoSteamPipeUpgrader::~CorGameInfoSteamPipeUpgrader() = default;

void CorGameInfoSteamPipeUpgrader::SetPath(const char* modFolder)
{
    mPath = modFolder ? modFolder : "";
}

void CorGameInfoSteamPipeUpgrader::SetGame(const char* gameName)
{
    mGame = gameName ? gameName : "";
}

int CorGameInfoSteamPipeUpgrader::UpgradeGameInfo()
{
    if (mPath.empty() || mGame.empty())
        return kMissingPathOrGame;
    char* found = CorStorePrefs::GetSearchPathForGame(mGame.c_str());
    if (!found)
        return kNoSearchPathForGame;
    const std::string searchPath = TakeOwnedString(found);

    char* made = nullptr;
    if (CorOSServices::MakePath(mPath.c_str(), "GameInfo.txt", &made) != eTEXT_DONE || !made)
        return kNoGameInfoPath;
    const std::string gameInfoPath = TakeOwnedString(made);
    const std::string backupPath = gameInfoPath + ".backup.txt";

    if (CorOSServices::CopyFileA(gameInfoPath.c_str(), backupPath.c_str()) != eCOPY_DONE)
        return kFileNotRewritten;
    FILE* in = std::fopen(backupPath.c_str(), "r");
    if (!in)
        return kFileNotRewritten;
    FILE* out = std::fopen(gameInfoPath.c_str(), "w");
    if (!out) {
        std::fclose(in);
        return kFileNotRewritten;
    }
    bool rewritten = RewriteWithSearchPath(in, out, searchPath);
    std::fclose(in);
    rewritten = std::fclose(out) == 0 && rewritten;
    if (rewritten)
        return kUpgraded;
    // A half-written GameInfo.txt would leave the mod unplayable: put the
    // backup back.
    CorOSServices::CopyFileA(backupPath.c_str(), gameInfoPath.c_str());
    return kFileNotRewritten;
}
