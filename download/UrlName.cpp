#include "UrlName.h"

#include <cctype>

#include <cstring>

#include "AsciiCase.h"

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Undoes %XX escapes; a stray "%" stays as it is.
std::string PercentDecoded(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// A name Windows takes for a file of its own: no separator, wildcard or
// control character, no trailing dot or blank, and no device name, which
// Windows opens as the device in every folder and with any extension.
bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name.back() == '.' || name.back() == ' ')
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"/\\|?*", c))
            return false;
    std::string stem = name.substr(0, name.find('.'));
    stem.erase(stem.find_last_not_of(' ') + 1);
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
        if (EqualsIgnoringCase(stem, device))
            return false;
    const bool numbered = stem.size() == 4 && stem[3] >= '0' && stem[3] <= '9';
    return !(numbered && (StartsWithIgnoringCase(stem, "com") || StartsWithIgnoringCase(stem, "lpt")));
}

} // namespace

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsWebAddress(const std::string& text)
{
    return StartsWithIgnoringCase(text, "http://") || StartsWithIgnoringCase(text, "https://");
}

std::string FileNameFromWebAddress(const std::string& address)
{
    if (!IsWebAddress(address))
        return "";
    const size_t hostStart = address.find("//") + 2;
    const size_t pathStart = address.find('/', hostStart);
    if (pathStart == std::string::npos)
        return "";
    const std::string path = address.substr(pathStart, address.find_first_of("?#", pathStart) - pathStart);
    const std::string name = PercentDecoded(path.substr(path.rfind('/') + 1));
    // Bytes beyond ASCII are UTF-8 in an address, which the ANSI code page
    // that the library names files in may not hold.
    return IsAscii(name) && IsPlainFileName(name) ? name : "";
}
