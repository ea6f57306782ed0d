#include "VdfDocument.h"

#include <cctype>
#include <strings.h>

namespace {

enum class TokenKind { Text, Open, Close, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
};

class VdfLexer {
public:
    explicit VdfLexer(const std::string& text) : mText(text) {}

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
        return {TokenKind::Text, c == '"' ? QuotedText() : BareText()};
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

    std::string QuotedText()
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
        ++mPos;
        return out;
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

bool IsCondition(const Token& token)
{
    return token.kind == TokenKind::Text && token.text.size() > 1 && token.text.front() == '[' &&
           token.text.back() == ']';
}

// Reads entries into block until its closing brace or the end of the text.
void ParseBlock(VdfLexer& lexer, VdfNode& block)
{
    Token token = lexer.Next();
    while (token.kind == TokenKind::Text) {
        VdfNode child;
        child.key = token.text;
        Token value = lexer.Next();
        if (value.kind == TokenKind::Open) {
            child.isBlock = true;
            ParseBlock(lexer, child);
        } else if (value.kind == TokenKind::Text) {
            child.value = value.text;
        } else {
            return;
        }
        block.children.push_back(std::move(child));
        token = lexer.Next();
        if (IsCondition(token))
            token = lexer.Next();
    }
}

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
    VdfLexer lexer(text);
    VdfNode root;
    root.isBlock = true;
    ParseBlock(lexer, root);
    return root;
}
