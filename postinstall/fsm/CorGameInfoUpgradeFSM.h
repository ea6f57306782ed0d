#pragma once

#include <string>

#include "CorFSMBase.h"

// Follows a GameInfo.txt character by character through its GameInfo,
// FileSystem and SearchPaths blocks. The state is kSearchPathsClosed right
// after the brace that closes a SearchPaths block: the place where further
// search paths belong.
class CorGameInfoUpgradeFSM : public CorFSMBase<std::string, char> {
public:
    enum State {
        kOutside = 0,
        kGameInfoKey = 1,
        kGameInfo = 2,
        kTitleLine = 3,
        kFileSystemKey = 4,
        kFileSystem = 5,
        kSearchPathsKey = 6,
        kSearchPaths = 7,
        kSearchPathsClosed = 8,
        kFileSystemClosed = 9,
        kGameInfoClosed = 10,
        kCommentLine = 11
    };

    CorGameInfoUpgradeFSM();
    ~CorGameInfoUpgradeFSM() override;

protected:
    TransitionList BuildTransitions() override;
    bool HandleCharacter(char character) override;
    void OnStateChanged(int32_t oldState, int32_t newState) override;
    void MatchTransitions() override;
};
