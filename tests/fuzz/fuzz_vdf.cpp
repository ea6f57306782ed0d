// The VDF reader of the store preferences on arbitrary text: it never nests
// deeper than its cap, and its lookups hold up on whatever it read.
#include "FuzzInput.h"
#include "VdfDocument.h"

namespace {

// The root, then at most 64 blocks nested in it, then their entries.
constexpr size_t kMaxLevels = 66;

size_t Levels(const VdfNode& node)
{
    size_t deepest = 0;
    for (const VdfNode& child : node.children) {
        FUZZ_CHECK(child.isBlock || child.children.empty());
        FUZZ_CHECK(!child.isBlock || child.value.empty());
        deepest = std::max(deepest, Levels(child));
    }
    return deepest + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const VdfNode root = ParseVdf(InputText(data, size));
    FUZZ_CHECK(root.isBlock && root.key.empty());
    FUZZ_CHECK(Levels(root) <= kMaxLevels);
    for (const VdfNode& child : root.children) {
        const VdfNode* found = root.Find(child.key);
        FUZZ_CHECK(found && root.ValueOf(child.key) == (found->isBlock ? "" : found->value));
    }
    return 0;
}
