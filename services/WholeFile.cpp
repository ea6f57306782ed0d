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
    const bool complete = !std::ferror(file);
    std::fclose(file);
    return complete;
}
