#include "VdfDocument.h"

#include <cctype>
#include <strings.h>
#include <vector>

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
    explicit VdfLexer(const std::string& text) : text_(text)
    {
        // Steam's files may start with the UTF-8 byte-order mark.
        if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0)
            pos_ = 3;
    }

    Token Next()
    {
        SkipBlanksAndComments();
        if (pos_ >= text_.size())
            return {};
        const char c = text_[pos_];
        if (c == '{' || c == '}') {
            ++pos_;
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
        while (pos_ < text_.size()) {
            if (std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            } else if (text_.compare(pos_, 2, "//") == 0) {
                const size_t end = text_.find('\n', pos_);
                pos_ = end == std::string::npos ? text_.size() : end;
            } else {
                return;
            }
        }
    }

    Token QuotedText()
    {
        std::string out;
        for (++pos_; pos_ < text_.size() && text_[pos_] != '"'; ++pos_) {
            char c = text_[pos_];
            if (c == '\\' && pos_ + 1 < text_.size()) {
                const char next = text_[pos_ + 1];
                if (next == '\\' || next == '"' || next == 'n' || next == 't') {
                    c = next == 'n' ? '\n' : next == 't' ? '\t' : next;
                    ++pos_;
                }
            }
            out += c;
        }
        // A file cut off inside a quoted text ends before it: half a value
        // is no value.
        if (pos_ >= text_.size())
            return {};
        ++pos_;
        return {TokenKind::Text, out};
    }

    // A condition runs from its "[" to the next "]", blanks included. One
    // that the file cuts off is empty, and an empty condition holds nowhere.
    Token Condition()
    {
        const size_t close = text_.find(']', pos_);
        if (close == std::string::npos) {
            pos_ = text_.size();
            return {TokenKind::Condition, ""};
        }
        Token token{TokenKind::Condition, text_.substr(pos_ + 1, close - pos_ - 1)};
        pos_ = close + 1;
        return token;
    }

    std::string BareText()
    {
        const size_t start = pos_;
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
               text_[pos_] != '{' && text_[pos_] != '}' && text_[pos_] != '"')
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    const std::string& text_;
    size_t pos_ = 0;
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
    const bool onWindows = strcasecmp(symbol.c_str(), "WIN32") == 0 || strcasecmp(symbol.c_str(), "WINDOWS") == 0;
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
    explicit VdfParser(const std::string& text) : lexer_(text) {}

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
        Token token = lexer_.Next();
        while (token.kind == TokenKind::Text) {
            VdfNode entry;
            entry.key = token.text;
            bool holds = true;
            Token value = lexer_.Next();
            if (value.kind == TokenKind::Condition) {
                holds = ConditionHolds(value.text);
                value = lexer_.Next();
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
            token = lexer_.Next();
            if (token.kind == TokenKind::Condition) {
                holds = holds && ConditionHolds(token.text);
                token = lexer_.Next();
            }
            if (holds)
                block.children.push_back(std::move(entry));
        }
        return token.kind == TokenKind::Close;
    }

    VdfLexer lexer_;
};

} // namespace

const VdfNode* VdfNode::Find(const std::string& childKey) const
{
    for (const VdfNode& child : children)
        if (strcasecmp(child.key.c_str(), childKey.c_str()) == 0)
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
