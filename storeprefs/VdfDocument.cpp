#include "VdfDocument.h"

#include <cctype>
#include <vector>

#include "AsciiCase.h"

namespace {

// Steam's own files nest a handful of levels; the limit keeps a hostile file
// from exhausting the stack of the host process.
const int kMaxDepth = 64;

enum class TokenKind { Text, Condition, Open, Close, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
};

class VdfLexer {
public:
    explicit VdfLexer(const std::string& text) : mText(text)
    {
        // Steam's files may start with the UTF-8 byte-order mark.
        if (mText.compare(0, 3, "\xEF\xBB\xBF") == 0)
            mPos = 3;
    }

    Token Next()
    {
        SkipBlanksAndComments();
        if (mPos >= mText.size())
            return {};
        const char c = mText[mPos];
        if (c == '{' || c == '}') {
            ++mPos;
            return {c == '{' ? TokenKind::Open : TokenKind::Close, ""};
        }
        if (c == '"')
            return QuotedText();
        if (c == '[')
            return Condition();
        return {TokenKind::Text, BareText()};
    }

private:
    void SkipBlanksAndComments()
    {
        while (mPos < mText.size()) {
            if (std::isspace(static_cast<unsigned char>(mText[mPos]))) {
                ++mPos;
            } else if (mText.compare(mPos, 2, "//") == 0) {
                const size_t end = mText.find('\n', mPos);
                mPos = end == std::string::npos ? mText.size() : end;
            } else {
                return;
            }
        }
    }

    Token QuotedText()
    {
        std::string out;
        for (++mPos; mPos < mText.size() && mText[mPos] != '"'; ++mPos) {
            char c = mText[mPos];
            if (c == '\\' && mPos + 1 < mText.size()) {
                const char next = mText[mPos + 1];
                if (next == '\\' || next == '"' || next == 'n' || next == 't') {
                    c = next == 'n' ? '\n' : next == 't' ? '\t' : next;
                    ++mPos;
                }
            }
            out += c;
        }
        // A file cut off inside a quoted text ends before it: half a value
        // is no value.
        if (mPos >= mText.size())
            return {};
        ++mPos;
        return {TokenKind::Text, out};
    }

    // A condition runs from its "[" to the next "]", blanks included. One
    // that the file cuts off is empty, and an empty condition holds nowhere.
    Token Condition()
    {
        const size_t close = mText.find(']', mPos);
        if (close == std::string::npos) {
            mPos = mText.size();
            return {TokenKind::Condition, ""};
        }
        Token token{TokenKind::Condition, mText.substr(mPos + 1, close - mPos - 1)};
        mPos = close + 1;
        return token;
    }

    std::string BareText()
    {
        const size_t start = mPos;
        while (mPos < mText.size() && !std::isspace(static_cast<unsigned char>(mText[mPos])) &&
               mText[mPos] != '{' && mText[mPos] != '}' && mText[mPos] != '"')
            ++mPos;
        return mText.substr(start, mPos - start);
    }

    const std::string& mText;
    size_t mPos = 0;
};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One term of a condition: "$SYMBOL" or "!$SYMBOL". This library runs on
// Windows only; a symbol it does not know names another platform.
bool TermHolds(const std::string& term, bool& wellFormed)
{
    std::string symbol = Trimmed(term);
    const bool negated = !symbol.empty() && symbol.front() == '!';
    if (negated)
        symbol = Trimmed(symbol.substr(1));
    if (symbol.size() < 2 || symbol.front() != '$') {
        wellFormed = false;
        return false;
    }
    symbol.erase(0, 1);
    const bool onWindows = EqualsIgnoringCase(symbol, "WIN32") || EqualsIgnoringCase(symbol, "WINDOWS");
    return onWindows != negated;
}

// The pieces of text between the separators.
std::vector<std::string> SplitAt(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Alternatives joined by "||" of terms joined by "&&", as in [$WIN32],
// [!$X360] or [$WIN32&&!$X360||$OSX]. A condition that cannot be read holds
// nowhere.
bool ConditionHolds(const std::string& condition)
{
    bool wellFormed = true;
    bool holds = false;
    for (const std::string& alternative : SplitAt(condition, "||")) {
        bool all = true;
        for (const std::string& term : SplitAt(alternative, "&&"))
            all = TermHolds(term, wellFormed) && all;
        holds = holds || all;
    }
    return wellFormed && holds;
}

class VdfParser {
public:
    explicit VdfParser(const std::string& text) : mLexer(text) {}

    VdfNode Parse()
    {
        VdfNode root;
        root.isBlock = true;
        ReadEntries(root, 0);
        return root;
    }

private:
    // Reads entries into block up to its closing brace. False when the text
    // ends or breaks first: the callers then stop too, keeping the entries
    // read so far.
    bool ReadEntries(VdfNode& block, int depth)
    {
        Token token = mLexer.Next();
        while (token.kind == TokenKind::Text) {
            VdfNode entry;
            entry.key = token.text;
            bool holds = true;
            Token value = mLexer.Next();
            if (value.kind == TokenKind::Condition) {
                holds = ConditionHolds(value.text);
                value = mLexer.Next();
            }
            if (value.kind == TokenKind::Open) {
                if (depth == kMaxDepth)
                    return false;
                entry.isBlock = true;
                if (!ReadEntries(entry, depth + 1)) {
                    if (holds)
                        block.children.push_back(std::move(entry));
                    return false;
                }
            } else if (value.kind == TokenKind::Text) {
                entry.value = value.text;
            } else {
                return false;
            }
            token = mLexer.Next();
            if (token.kind == TokenKind::Condition) {
                holds = holds && ConditionHolds(token.text);
                token = mLexer.Next();
            }
            if (holds)
                block.children.push_back(std::move(entry));
        }
        return token.kind == TokenKind::Close;
    }

    VdfLexer mLexer;
};

} // namespace

const VdfNode* VdfNode::Find(const std::string& childKey) const
{
    for (const VdfNode& child : children)
        if (EqualsIgnoringCase(child.key, childKey))
            return &child;
    return nullptr;
}

std::string VdfNode::ValueOf(const std::string& childKey) const
{
    const VdfNode* child = Find(childKey);
    return child && !child->isBlock ? child->value : std::string();
}

VdfNode ParseVdf(const std::string& text)
{
    return VdfParser(text).Parse();
}
