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
    explicit VdfLexer(const std::string& text) : text_(text) {}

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
        return {TokenKind::Text, c == '"' ? QuotedText() : BareText()};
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

    std::string QuotedText()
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
        ++pos_;
        return out;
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
