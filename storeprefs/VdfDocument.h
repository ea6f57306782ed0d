#pragma once

#include <string>
#include <vector>

// A parsed Valve key-value text (the .vdf and .acf files of a Steam
// installation): nested blocks of quoted keys with string or block values.
struct VdfNode {
    std::string key;
    std::string value;
    bool isBlock = false;
    std::vector<VdfNode> children;

    // The first child of that key, compared without regard to case.
    const VdfNode* Find(const std::string& childKey) const;
    // The string value of a child, or "" when there is none.
    std::string ValueOf(const std::string& childKey) const;
};

// Parses UTF-8 text, with or without a byte-order mark, into a block holding
// its top-level entries; the keys and values stay UTF-8. An entry whose
// condition ([$WIN32], [!$X360], ...) does not hold on Windows is left out.
// Malformed text, a file cut off or nested too deeply among them, yields the
// complete entries read before the fault.
VdfNode ParseVdf(const std::string& text);
