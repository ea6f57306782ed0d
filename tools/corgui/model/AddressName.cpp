#include "AddressName.h"

#include <cctype>
#include <cstring>

namespace {

bool StartsWithNoCase(const std::string& text, const char* start)
{
    const size_t length = std::strlen(start);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i])
            return false;
    return true;
}

int HexValue(char c)
{
    if (std::isdigit(static_cast<unsigned char>(c)))
        return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Undoes %XX escapes; a stray "%" stays.
std::string PercentDecoded(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.find_first_not_of('.') == std::string::npos || name.back() == '.' ||
        name.back() == ' ')
        return false;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || std::strchr("\\/:*?\"<>|%", c))
            return false;
    }
    return true;
}

} // namespace

bool IsWebAddress(const std::string& text)
{
    return StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://");
}

std::string FileNameOfAddress(const std::string& address)
{
    if (!IsWebAddress(address))
        return "";
    const size_t pathStart = address.find('/', address.find("//") + 2);
    if (pathStart == std::string::npos)
        return "";
    const std::string path = address.substr(pathStart, address.find_first_of("?#", pathStart) - pathStart);
    const std::string name = PercentDecoded(path.substr(path.find_last_of('/') + 1));
    return IsPlainName(name) ? name : "";
}
