/*
 * Reads and writes whole files through C streams, closing the stream on success and failure alike
 * before reporting the result.
 */
#include "WholeFile.h"

#include <cstdio>

bool ReadWholeFile(const char* path, bool textMode, std::string& text)
{
    std::FILE* file = path ? std::fopen(path, textMode ? "r" : "rb") : nullptr;
    if (!file)
        return false;
    char block[65536];
    size_t read = 0;
    while ((read = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, read);
    // A count of 0 ends the loop at the end of the file and on an error alike; only ferror tells
    // them apart. Blocks read before an error stay in text.
    const bool complete = !std::ferror(file);
    std::fclose(file);
    return complete;
}

namespace {

bool WriteText(const std::string& path, const char* mode, const std::string& text)
{
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), mode);
    if (!file)
        return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    // Buffered text may reach the disk only on closing, so a failed fclose counts as a failed
    // write. It comes first in the condition so that the file is closed even after fputs failed.
    return std::fclose(file) == 0 && written;
}

} // namespace

bool WriteWholeTextFile(const std::string& path, const std::string& text)
{
    return WriteText(path, "w", text);
}

bool AppendToTextFile(const std::string& path, const std::string& text)
{
    return WriteText(path, "a", text);
}
