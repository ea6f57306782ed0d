#include "ModDescription.h"

#include "AsciiCase.h"

namespace {

// A token longer than this is no key or value of these files.
constexpr size_t kMaxToken = 260;
constexpr unsigned kMaxAppId = 99999999;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

// The tokens of a KeyValues or liblist text: quoted strings, bare words and
// braces, with "//" comments and blanks between them skipped.
class Tokens {
public:
    explicit Tokens(std::string_view text) : mText(text) {}

    // False at the end. A quote left open ends the text.
    bool Next(std::string_view& token)
    {
        SkipBlanksAndComments();
        if (mAt >= mText.size())
            return false;
        if (mText[mAt] == '{' || mText[mAt] == '}') {
            token = mText.substr(mAt++, 1);
            return true;
        }
        if (mText[mAt] == '"') {
            const size_t end = mText.find('"', mAt + 1);
            if (end == std::string_view::npos)
                return false;
            token = mText.substr(mAt + 1, end - mAt - 1);
            mAt = end + 1;
            return true;
        }
        const size_t start = mAt;
        while (mAt < mText.size() && !IsBlank(mText[mAt]) && mText[mAt] != '"' && mText[mAt] != '{' &&
               mText[mAt] != '}')
            ++mAt;
        token = mText.substr(start, mAt - start);
        return true;
    }

    // True when a line break lies between the last token and the next one.
    bool NextIsOnNewLine() const
    {
        for (size_t at = mAt; at < mText.size() && IsBlank(mText[at]); ++at)
            if (mText[at] == '\n')
                return true;
        return false;
    }

private:
    void SkipBlanksAndComments()
    {
        while (mAt < mText.size()) {
            if (IsBlank(mText[mAt]))
                ++mAt;
            else if (mText.compare(mAt, 2, "//") == 0)
                while (mAt < mText.size() && mText[mAt] != '\n')
                    ++mAt;
            else
                return;
        }
    }

    std::string_view mText;
    size_t mAt = 0;
};

int PlainNumber(std::string_view text)
{
    if (text.empty() || text.size() > 8)
        return 0;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= kMaxAppId ? static_cast<int>(value) : 0;
}

} // namespace

int SteamAppIdOfGameInfo(std::string_view text)
{
    Tokens tokens(text);
    std::string_view token;
    while (tokens.Next(token)) {
        if (!EqualsIgnoringCase(token, "SteamAppId"))
            continue;
        std::string_view value;
        return tokens.Next(value) ? PlainNumber(value) : 0;
    }
    return 0;
}

std::string GameDllOfLiblist(std::string_view text)
{
    Tokens tokens(text);
    std::string_view token;
    while (tokens.Next(token)) {
        // A key without its value on the same line stands alone.
        if (!EqualsIgnoringCase(token, "gamedll") || tokens.NextIsOnNewLine())
            continue;
        std::string_view value;
        if (tokens.Next(value) && !value.empty() && value.size() <= kMaxToken)
            return std::string(value);
        return std::string();
    }
    return std::string();
}
