#pragma once

// Portable: the native fuzz targets use it too.

#include <string>
#include <vector>

// The text's lines, split at each line feed (which is dropped); a text that
// ends with a line feed ends with an empty line.
inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}
