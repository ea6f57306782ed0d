#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "CorFSMBase.h"

// Collects the "key" "text" pairs of a localisation file whose key names the
// next chapter's title; chapters out of order are left alone.
class CorChapterTitleUpgradeFSM : public CorFSMBase<std::string, char> {
public:
    typedef std::vector<std::pair<std::string, std::string>> TitleList;

    enum State {
        kLineStart = 0,
        kInKey = 1,
        kAfterKey = 2,
        kInText = 3,
        kAfterText = 4
    };

    CorChapterTitleUpgradeFSM();
    ~CorChapterTitleUpgradeFSM() override;

    // The collected (key, title) pairs, in file order.
    TitleList GetChapterTitles() const;

protected:
    TransitionList BuildTransitions() override;
    bool HandleCharacter(char character) override;
    void OnStateChanged(int32_t oldState, int32_t newState) override;

private:
    std::string QuotedTextInBuffer() const;
    void CollectIfNextChapter();

    TitleList mTitles;
    std::string mKey;
    std::string mValue;
};

// Feeds the ASCII bytes (2 to 127) of a localisation file to the machine and
// appends them to text; the other bytes, among them the byte-order mark and
// the zero high bytes of UTF-16, are dropped. A file may be fed in pieces.
void FeedLocalizationBytes(CorChapterTitleUpgradeFSM& fsm, const char* bytes, size_t length, std::string& text);
