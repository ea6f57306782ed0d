/*
 * Decides by text alone, without touching the disk, whether a name or path may be used.
 * IsPlainFolderName measures its text and leaves the decision to IsWindowsFileName, which combines
 * the character, ending and device name checks. Map names have their own, narrower list of allowed
 * characters, and that check does not look for device names.
 */
#include "PathRules.h"

#include <cstring>
#include <initializer_list>

#include "AsciiCase.h"

namespace {

bool IsForbiddenInName(char c)
{
    // Without the cast, letters from 0x80 up would be negative where char is signed and count as
    // control characters.
    return static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"/\\|?*", c) != nullptr;
}

// Windows opens these as the device in every folder and with any extension:
// a copy from ...\maps\com1.bsp waits on the serial port for ever.
bool IsDeviceName(const char* name, size_t length)
{
    size_t stemLength = 0;
    // The stem ends at the first dot and loses its trailing blanks, so "com1 .tar.gz" is tested as
    // "com1".
    while (stemLength < length && name[stemLength] != '.')
        ++stemLength;
    while (stemLength > 0 && name[stemLength - 1] == ' ')
        --stemLength;
    const std::string_view stem(name, stemLength);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (EqualsIgnoringCase(stem, device))
            return true;
    const std::string_view prefix = stem.substr(0, 3);
    // The exact length of four lets "COM10" and "COMA" pass while "lpt1" is caught. A stem shorter
    // than three characters just gives a shorter prefix.
    return stem.size() == 4 && (EqualsIgnoringCase(prefix, "COM") || EqualsIgnoringCase(prefix, "LPT")) &&
           stem[3] >= '0' && stem[3] <= '9';
}

} // namespace

bool IsWindowsFileName(const char* name, size_t length)
{
    if (!name || length == 0)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (IsForbiddenInName(name[i]))
            return false;
    const char last = name[length - 1];
    return last != '.' && last != ' ' && !IsDeviceName(name, length);
}

bool IsPlainFolderName(const char* name)
{
    return name && IsWindowsFileName(name, std::strlen(name));
}

bool FitsPathLength(std::initializer_list<const char*> texts)
{
    // A text of exactly 259 characters still passes. Each text is measured alone, not the path
    // they may form together.
    for (const char* text : texts)
        if (text && std::strlen(text) > kMaxPathLength)
            return false;
    return true;
}

bool IsPlainMapName(const char* name)
{
    if (!name || !*name || *name == ' ')
        return false;
    for (const char* c = name; *c; ++c) {
        const bool isLetterOrDigit = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        // strchr would also match the terminating NUL, but the loop condition has already ruled
        // that out for *c.
        if (!isLetterOrDigit && !std::strchr("_-.()[] ", *c))
            return false;
    }
    return true;
}

std::string MapNameOf(const std::string& fileName)
{
    const std::string_view ending = ".bsp";
    if (!EndsWithIgnoringCase(fileName, ending))
        return fileName;
    return fileName.substr(0, fileName.size() - ending.size());
}
