#include "TestText.h"

#include <algorithm>
#include <cctype>

#include "corworks.h"

std::string TakeText(char* text)
{
    std::string value = text ? text : "<null>";
    FreeCorInstalledFile(reinterpret_cast<void**>(&text));
    return value;
}

std::string TakeStorePrefsText(char* text)
{
    std::string value = text ? text : "<null>";
    delete[] text;
    return value;
}

std::string WithCrLf(const std::string& text)
{
    std::string stored;
    for (char c : text) {
        if (c == '\n')
            stored += '\r';
        stored += c;
    }
    return stored;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const std::string kNeverPlayed(17, ' ');

std::string RecordBytes(const std::string& path, const std::string& played, const std::string& rating)
{
    return path + "\r\n" + played + "\r\n" + rating + "\r\n\r\n\r\n";
}
