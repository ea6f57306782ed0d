#include "CorGameInfoUpgradeFSM.h"

namespace {

typedef CorGameInfoUpgradeFSM Fsm;

// The keys are matched without regard to case, after every character, so the
// unquoted "GameInfo" is found one character before its quoted form would be.
const Fsm::TransitionList& SharedTransitions()
{
    static const Fsm::TransitionList table = {
        {"\"GameInfo\"", Fsm::kOutside, Fsm::kGameInfoKey},
        {"FileSystem", Fsm::kGameInfo, Fsm::kFileSystemKey},
        {"SearchPaths", Fsm::kFileSystem, Fsm::kSearchPathsKey},
        {"title", Fsm::kGameInfo, Fsm::kTitleLine},
        {"//", Fsm::kOutside, Fsm::kCommentLine},
        {"//", Fsm::kGameInfoKey, Fsm::kCommentLine},
        {"//", Fsm::kGameInfo, Fsm::kCommentLine},
        {"//", Fsm::kFileSystemKey, Fsm::kCommentLine},
        {"//", Fsm::kFileSystem, Fsm::kCommentLine},
        {"//", Fsm::kSearchPathsKey, Fsm::kCommentLine},
        {"//", Fsm::kSearchPaths, Fsm::kCommentLine},
        {"GameInfo", Fsm::kOutside, Fsm::kGameInfoKey},
    };
    return table;
}

// The block a brace opens when it arrives while its key is awaited.
int32_t BlockOpenedIn(int32_t state)
{
    switch (state) {
    case Fsm::kGameInfoKey: return Fsm::kGameInfo;
    case Fsm::kFileSystemKey: return Fsm::kFileSystem;
    case Fsm::kSearchPathsKey: return Fsm::kSearchPaths;
    default: return -1;
    }
}

// The just-closed state a brace leads to from inside a block.
int32_t ClosedStateOf(int32_t state)
{
    switch (state) {
    case Fsm::kGameInfo: return Fsm::kGameInfoClosed;
    case Fsm::kFileSystem: return Fsm::kFileSystemClosed;
    case Fsm::kSearchPaths: return Fsm::kSearchPathsClosed;
    default: return -1;
    }
}

} // namespace

CorGameInfoUpgradeFSM::CorGameInfoUpgradeFSM()
{
    PushState(kOutside);
}

CorGameInfoUpgradeFSM::~CorGameInfoUpgradeFSM() = default;

CorGameInfoUpgradeFSM::TransitionList CorGameInfoUpgradeFSM::BuildTransitions()
{
    return SharedTransitions();
}

bool CorGameInfoUpgradeFSM::HandleCharacter(char character)
{
    const int32_t state = GetCurrentState();
    if (state == kTitleLine || state == kCommentLine) {
        if (character != '\n')
            return false;
        PopStates(1);
        return true;
    }
    const int32_t next = character == '{' ? BlockOpenedIn(state) : character == '}' ? ClosedStateOf(state) : -1;
    if (next < 0)
        return false;
    PushState(next);
    return true;
}

void CorGameInfoUpgradeFSM::OnStateChanged(int32_t oldState, int32_t newState)
{
    // Leaving a comment does not reset matching; only the end of the title
    // line does.
    if (oldState == kTitleLine && newState == kGameInfo)
        ClearBuffer();
}

void CorGameInfoUpgradeFSM::MatchTransitions()
{
    CorFSMBase::MatchTransitions();
    // A just-closed state lasts one character, then the enclosing block
    // continues: the closed state, the block and its awaited key go.
    const int32_t state = GetCurrentState();
    if (state == kSearchPathsClosed || state == kFileSystemClosed || state == kGameInfoClosed)
        PopStates(3);
}

void AppendWithSearchPathInsertions(CorGameInfoUpgradeFSM& fsm, const char* text, size_t length,
                                    const std::string& insertion, std::string& out)
{
    for (size_t i = 0; i < length; ++i) {
        fsm.ProcessCharacter(text[i]);
        if (fsm.GetCurrentState() == CorGameInfoUpgradeFSM::kSearchPathsClosed)
            out += insertion;
        out += text[i];
    }
}
