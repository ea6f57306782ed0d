#pragma once

#include <cstddef>
#include <string>

#include "CorFSMBase.h"

// Follows the blocks of a GameInfo.txt; kSearchPathsClosed marks the brace in
// front of which further search paths belong.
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

// Appends the characters to out as they pass through the machine, with the
// insertion in front of every character that leaves it just after a
// SearchPaths block's closing brace (that brace itself). A file may be fed in
// pieces through the same machine.
void AppendWithSearchPathInsertions(CorGameInfoUpgradeFSM& fsm, const char* text, size_t length,
                                    const std::string& insertion, std::string& out);
