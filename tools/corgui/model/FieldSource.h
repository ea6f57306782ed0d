#pragma once

#include <string>

// What the text of the window's address field installs: an http:// or
// https:// address as typed, one typed without a scheme with "http://" put
// before it, or an archive's path as a file; another scheme is refused.

struct FieldSource {
    std::string source;  // the address or path to install; "" when refused or empty
    std::string refusal; // why it is refused, for the player; "" when it is not
};

FieldSource SourceOfField(const std::string& typed);
