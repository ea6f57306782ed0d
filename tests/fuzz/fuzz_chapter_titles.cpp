// The chapter-title upgrade of a localisation file: the machine collects the
// chapters' keys in order, the fast renaming gives what renaming one key
// after the other gives, and a file without chapters passes unchanged.
#include "ChapterKeyRenaming.h"
#include "CorChapterTitleUpgradeFSM.h"
#include "FuzzInput.h"

namespace {

const std::string kFilePart = "hl2-sp-lighthouse";

std::string RenameOneKeyAfterTheOther(std::string text, const CorChapterTitleUpgradeFSM::TitleList& titles)
{
    for (const auto& title : titles) {
        const size_t at = text.find(title.first);
        if (at != std::string::npos)
            text.replace(at, title.first.size(), RenamedChapterKey(title.first, kFilePart));
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Fed in two pieces, as a file read in blocks is.
    const size_t half = size / 2;
    CorChapterTitleUpgradeFSM fsm;
    std::string text;
    FeedLocalizationBytes(fsm, reinterpret_cast<const char*>(data), half, text);
    FeedLocalizationBytes(fsm, reinterpret_cast<const char*>(data) + half, size - half, text);
    const CorChapterTitleUpgradeFSM::TitleList titles = fsm.GetChapterTitles();

    for (size_t i = 0; i < titles.size(); ++i)
        FUZZ_CHECK(ContainsIgnoringAsciiCase(titles[i].first, "_chapter" + std::to_string(i + 1) + "_title"));
    const std::string renamed = RenameChapterTitleKeys(text, titles, kFilePart);
    FUZZ_CHECK(renamed == RenameOneKeyAfterTheOther(text, titles));
    if (titles.empty())
        FUZZ_CHECK(renamed == text);
    return 0;
}
