#include "SevenZipOutput.h"

#include "corworks.h"

namespace {

bool Holds(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool TellsAboutPassword(const std::string& output)
{
    // "Data Error in encrypted file. Wrong password?" of a 7z, "Wrong
    // password" of a zip, and an archive whose names are encrypted too.
    return Holds(output, "Wrong password") || Holds(output, "open encrypted archive");
}

bool TellsDamage(const std::string& output)
{
    // Older 7zr versions write "Can not open the file as archive", newer
    // ones "Cannot open the file as [7z] archive".
    for (const char* phrase : {"Unexpected end of archive", "Headers Error", "open the file as", "Is not archive",
                               "Data Error", "CRC Failed"})
        if (Holds(output, phrase))
            return true;
    return false;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int SevenZipFailureCause(const std::string& output, bool passwordGiven)
{
    // A wrong password shows as damaged data as well: the password comes first.
    if (TellsAboutPassword(output)) {
        if (passwordGiven)
            return COR_WRONG_PASSWORD;
        return Holds(output, "open encrypted archive") ? COR_HEADERS_ENCRYPTED : COR_PASSWORD_NEEDED;
    }
    return TellsDamage(output) ? COR_ARCHIVE_DAMAGED : 0;
}

int LastProgressPercent(const std::string& output)
{
    // "\r 45% 12 - maps\a.bsp": the file name may hold a percent sign too, so
    // only the number at the start of an update counts.
    for (size_t end = output.size(); end > 0;) {
        const size_t start = output.find_last_of("\r\n", end - 1);
        size_t at = start == std::string::npos ? 0 : start + 1;
        while (at < end && output[at] == ' ')
            ++at;
        int percent = 0;
        size_t digits = 0;
        for (; at < end && IsDigit(output[at]) && digits < 3; ++at, ++digits)
            percent = percent * 10 + (output[at] - '0');
        if (digits > 0 && at < end && output[at] == '%' && percent <= 100)
            return percent;
        if (start == std::string::npos)
            break;
        end = start;
    }
    return -1;
}

void WrittenFileLines::Feed(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (mAfterBreakDash && c == ' ')
            ++mCount;
        mAfterBreakDash = c == '-' && (mBefore == '\n' || mBefore == '\r');
        mBefore = c;
    }
}
