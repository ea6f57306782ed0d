#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CorFSMBase.h"

// Reads a localisation file's "key" "text" lines and collects the chapter
// titles: the pairs whose key holds, in any letter case, "_chapter<n>_title"
// for the next expected chapter number n (1, 2, 3, ... in file order).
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
