// The GameInfo.txt rewrite: the search path goes in only in front of a
// closing brace, and only in a file that names SearchPaths; the rest of the
// file passes unchanged, and feeding it in pieces changes nothing.
#include "CorGameInfoUpgradeFSM.h"
#include "FuzzInput.h"

namespace {

const std::string kInsertion = "\n\"Game\" \"|all_source_engine_paths|hl2\"\n";

std::string Rewrite(const std::string& text, size_t pieceLength)
{
    CorGameInfoUpgradeFSM fsm;
    std::string out;
    for (size_t at = 0; at < text.size(); at += pieceLength)
        AppendWithSearchPathInsertions(fsm, text.data() + at, std::min(pieceLength, text.size() - at), kInsertion, out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = InputText(data, size);
    const std::string whole = Rewrite(text, text.size() + 1);
    FUZZ_CHECK(Rewrite(text, 1 + size % 7) == whole);

    // Take the insertions out again: what remains is the input.
    std::string original;
    size_t insertions = 0;
    for (size_t at = 0; at < whole.size();) {
        if (whole.compare(at, kInsertion.size(), kInsertion) == 0 && at + kInsertion.size() < whole.size() &&
            whole[at + kInsertion.size()] == '}' && original.size() < text.size() && text[original.size()] == '}') {
            ++insertions;
            at += kInsertion.size();
            continue;
        }
        original += whole[at++];
    }
    FUZZ_CHECK(original == text);
    // Braces and line ends that the machine consumes never join its buffer,
    // so "Search{Paths" can still name the block.
    std::string buffered;
    for (char c : text)
        if (c != '{' && c != '}' && c != '\n')
            buffered += c;
    if (!ContainsIgnoringAsciiCase(buffered, "searchpaths"))
        FUZZ_CHECK(whole == text);
    FUZZ_CHECK(whole.size() == text.size() + insertions * kInsertion.size());
    return 0;
}
