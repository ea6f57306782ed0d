/*
 * Walks through quoted pairs with one state for each quote passed, and a line end after a key or a
 * text starts the next pair. HandleCharacter moves the state, then ProcessCharacter calls
 * OnStateChanged, which takes the key or text out of the buffer and collects the pair at the end
 * of its line.
 */
#include "CorChapterTitleUpgradeFSM.h"

CorChapterTitleUpgradeFSM::CorChapterTitleUpgradeFSM()
{
    // The base starts with an empty stack, and GetCurrentState reads its top, so a state must be
    // there before the first character.
    PushState(kLineStart);
}

CorChapterTitleUpgradeFSM::~CorChapterTitleUpgradeFSM() = default;

CorChapterTitleUpgradeFSM::TitleList CorChapterTitleUpgradeFSM::GetChapterTitles() const
{
    return mTitles;
}

// Every state change comes from the quotes and line ends themselves.
CorChapterTitleUpgradeFSM::TransitionList CorChapterTitleUpgradeFSM::BuildTransitions()
{
    return TransitionList();
}

bool CorChapterTitleUpgradeFSM::HandleCharacter(char character)
{
    if (character != '\n' && character != '"')
        return false;
    // Line ends and quotes always join the buffer; the ones not consumed
    // below join it a second time.
    AppendToBuffer(character);
    const int32_t state = GetCurrentState();
    if (character == '\n') {
        if (state != kAfterKey && state != kAfterText)
            return false;
        PushState(kLineStart);
        return true;
    }
    if (state == kAfterText)
        return false;
    // Relies on the numeric order of State: four quotes lead from kLineStart through kInKey,
    // kAfterKey and kInText to kAfterText.
    PushState(state + 1);
    return true;
}

void CorChapterTitleUpgradeFSM::OnStateChanged(int32_t oldState, int32_t newState)
{
    if (oldState == kInKey && newState == kAfterKey) {
        mKey = QuotedTextInBuffer();
        // Emptied so that the first quote found next time is the one that opens the text.
        ClearBuffer();
    } else if (oldState == kInText && newState == kAfterText) {
        mValue = QuotedTextInBuffer();
        ClearBuffer();
    } else if (oldState == kAfterText && newState == kLineStart) {
        CollectIfNextChapter();
        ClearBuffer();
    }
}

// The buffer from just after its first quote up to its last character, the
// closing quote.
std::string CorChapterTitleUpgradeFSM::QuotedTextInBuffer() const
{
    const std::string& text = GetBuffer();
    const size_t open = text.find('"');
    // A lone quote has no closing partner, and the length below would wrap around. With "" the
    // result is empty: the size is 2, so 2 - 0 - 2 characters are taken.
    if (open == std::string::npos || open + 1 >= text.size())
        return std::string();
    return text.substr(open + 1, text.size() - open - 2);
}

void CorChapterTitleUpgradeFSM::CollectIfNextChapter()
{
    // The number wanted is one more than the titles held: with two collected, only a key
    // containing _chapter3_title is taken. The key is lowered for the comparison but stored in its
    // own spelling.
    const std::string token = "_chapter" + std::to_string(mTitles.size() + 1) + "_title";
    if (ToLower(mKey).find(token) == std::string::npos)
        return;
    mTitles.emplace_back(mKey, mValue);
    mKey.clear();
    mValue.clear();
}

void FeedLocalizationBytes(CorChapterTitleUpgradeFSM& fsm, const char* bytes, size_t length, std::string& text)
{
    for (size_t i = 0; i < length; ++i) {
        // Plain char may be signed, which would turn bytes above 127 negative; unsigned makes both
        // range tests hold.
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 2 || byte > 127)
            continue;
        fsm.ProcessCharacter(static_cast<char>(byte));
        text.push_back(static_cast<char>(byte));
    }
}
