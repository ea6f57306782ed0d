/*
 * Reads a JSON document into a tree of JsonValue by recursive descent. Value looks at the first
 * character to choose the kind and calls itself for nested fields and items, while all steps
 * advance one shared position. An error is not thrown: it yields a value of the invalid kind,
 * which passes up through each enclosing level to the caller. Lookups in the finished tree answer
 * a missing key or index with an invalid value too.
 */
#include "JsonReader.h"

#include <cstdlib>

namespace {

// Both lookup operators return a reference to this one, so it must outlive every caller. It has no
// fields or items, so a chain of lookups past a missing key stays invalid and does not crash.
const JsonValue kInvalid;

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : mText(text) {}

    JsonValue Document()
    {
        // Only blanks may follow the value: "1 x" reads the 1, stops at the x and is invalid as a
        // whole.
        JsonValue value = Value();
        SkipBlanks();
        return mAt == mText.size() ? value : JsonValue();
    }

private:
    void SkipBlanks()
    {
        while (mAt < mText.size() && (mText[mAt] == ' ' || mText[mAt] == '\n' || mText[mAt] == '\r' || mText[mAt] == '\t'))
            ++mAt;
    }

    // Skips blanks first, and moves on only when the character matches, so a caller can try one
    // character and then another.
    bool Take(char c)
    {
        SkipBlanks();
        if (mAt < mText.size() && mText[mAt] == c) {
            ++mAt;
            return true;
        }
        return false;
    }

    // Does not skip blanks, as Value has done so. It checks no word end either: in "nullx" the x
    // stays behind and makes the next step fail.
    bool TakeWord(const char* word)
    {
        const std::string expected(word);
        if (mText.compare(mAt, expected.size(), expected) != 0)
            return false;
        mAt += expected.size();
        return true;
    }

    // On failure, out may hold the part read so far, so callers must go by the result.
    bool Text(std::string& out)
    {
        if (!Take('"'))
            return false;
        while (mAt < mText.size() && mText[mAt] != '"') {
            char c = mText[mAt++];
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c == '\\') {
                if (mAt >= mText.size())
                    return false;
                const char escaped = mText[mAt++];
                // The two strings run in parallel: "n" is at index 5 of the first, and index 5 of
                // the second is the line feed.
                const std::string simple = "\"\\/bfnrt";
                const std::string meant = "\"\\/\b\f\n\r\t";
                if (escaped == 'u') {
                    if (mAt + 4 > mText.size())
                        return false;
                    const long code = std::strtol(mText.substr(mAt, 4).c_str(), nullptr, 16);
                    mAt += 4;
                    if (code >= 0x80)
                        return false; // the writers under test escape only control characters
                    c = static_cast<char>(code);
                } else if (simple.find(escaped) != std::string::npos) {
                    c = meant[simple.find(escaped)];
                } else {
                    return false;
                }
            }
            out += c;
        }
        // The loop also stops at the end of the text, where this fails, so an unclosed string is
        // refused.
        return Take('"');
    }

    JsonValue Value()
    {
        JsonValue value;
        SkipBlanks();
        if (mAt >= mText.size())
            return value;
        const char c = mText[mAt];
        if (c == '{') {
            ++mAt;
            if (!Take('}')) {
                do {
                    std::string key;
                    // A key must follow each comma, so a comma before the closing brace is an
                    // error.
                    if (!Text(key) || !Take(':'))
                        return JsonValue();
                    JsonValue field = Value();
                    if (field.kind == JsonValue::eINVALID)
                        return field;
                    // When a key is repeated, the last value wins.
                    value.fields[key] = field;
                } while (Take(','));
                if (!Take('}'))
                    return JsonValue();
            }
            value.kind = JsonValue::eOBJECT;
        } else if (c == '[') {
            ++mAt;
            if (!Take(']')) {
                do {
                    value.items.push_back(Value());
                    if (value.items.back().kind == JsonValue::eINVALID)
                        return JsonValue();
                } while (Take(','));
                if (!Take(']'))
                    return JsonValue();
            }
            value.kind = JsonValue::eLIST;
        } else if (c == '"') {
            if (Text(value.text))
                value.kind = JsonValue::eTEXT;
        } else if (TakeWord("null")) {
            value.kind = JsonValue::eNULL;
        } else if (TakeWord("true") || TakeWord("false")) {
            value.kind = JsonValue::eFLAG;
            // c still holds the first character, although TakeWord has moved the position past the
            // word.
            value.flag = c == 't';
        } else {
            char* end = nullptr;
            value.number = std::strtod(mText.c_str() + mAt, &end);
            // When strtod reads nothing, end stays at the start and the value remains invalid.
            // This is also how unknown characters are refused, such as the bracket after a list's
            // last comma.
            if (end != mText.c_str() + mAt) {
                mAt = end - mText.c_str();
                value.kind = JsonValue::eNUMBER;
            }
        }
        return value;
    }

    // Only a reference, so the text must outlive the parser. ReadJson uses the parser within one
    // expression and returns the tree by value.
    const std::string& mText;
    size_t mAt = 0;
};

} // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const
{
    // Uses find, so asking for a missing key does not add it.
    const auto found = fields.find(key);
    return found == fields.end() ? kInvalid : found->second;
}

const JsonValue& JsonValue::operator[](size_t index) const
{
    return index < items.size() ? items[index] : kInvalid;
}

JsonValue ReadJson(const std::string& document)
{
    return JsonParser(document).Document();
}
