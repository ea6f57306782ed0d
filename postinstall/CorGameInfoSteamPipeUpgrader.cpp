/*
 * Adds a game's search path to a mod's GameInfo.txt and leaves the earlier bytes in a backup next
 * to it. Path, game, search path and input file are checked before anything is written, and the
 * new text is complete in memory by then. A failed read and a failed write give the same result
 * code.
 */
#include "CorGameInfoSteamPipeUpgrader.h"

#include <string>

#include "CorGameInfoUpgradeFSM.h"
#include "CorOSServices.h"
#include "CorStorePrefs.h"
#include "LineList.h"
#include "OwnedString.h"
#include "TextFileRewrite.h"
#include "WholeFile.h"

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

    // The file is read once: the backup and the rewrite both come from
    // these bytes, so neither can take a file that another install of the
    // same mod is rewriting at the same moment.
    std::string original;
    if (!ReadWholeFile(gameInfoPath.c_str(), false, original))
        return kFileNotRewritten;
    const std::string text = TextOfFileBytes(original);
    // The line breaks on both sides keep a longer line that merely contains the path from counting
    // as a match. On a match nothing is written, so a backup made earlier is not replaced by
    // upgraded text.
    const std::string insertion = "\n" + searchPath + "\n";
    if (text.find(insertion) != std::string::npos)
        return kUpgraded;
    CorGameInfoUpgradeFSM fsm;
    std::string rewritten;
    AppendWithSearchPathInsertions(fsm, text.data(), text.size(), insertion, rewritten);
    // The backup goes first: if it fails, the second call is skipped and GameInfo.txt stays as it
    // was.
    if (RewriteFileBytesOwnBeside(backupPath.c_str(), original.data(), original.size()) != 0 ||
        RewriteTextFileOwnBeside(gameInfoPath.c_str(), rewritten.data(), rewritten.size()) != 0)
        return kFileNotRewritten;
    return kUpgraded;
}
