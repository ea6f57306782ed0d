/*
 * Builds a tree of values and writes it out in one of two forms. The static makers create nodes,
 * Add and Append hang further nodes below them, and ToJson or ToText then walks the finished tree
 * by recursion, appending to one string. A node's kind decides which of its members the writers
 * read, so fields added to a list or items added to an object do not show up. Writing leaves the
 * tree unchanged, so one tree can give both forms.
 */
#include "Report.h"

#include <cstdio>

namespace {

// Writes count members between the brackets, one a line, each by
// writeMember(i); an empty sequence stays on one line.
template <typename WriteMember>
void WriteJsonSequence(std::string& out, int depth, const char* brackets, size_t count, WriteMember writeMember)
{
    out += brackets[0];
    if (count > 0) {
        out += '\n';
        for (size_t i = 0; i < count; ++i) {
            out += std::string(2 * (depth + 1), ' ');
            writeMember(i);
            // JSON allows no comma after the last member.
            out += i + 1 < count ? ",\n" : "\n";
        }
        out += std::string(2 * depth, ' ');
    }
    out += brackets[1];
}

// An entry name in a hostile archive may carry escape sequences meant for
// the terminal: control characters show as '?'.
std::string WithoutControlCharacters(std::string text)
{
    // The cast matters where char is signed: bytes of UTF-8 letters from 0x80 up would count as
    // negative, fall below 0x20 and turn into '?'. Line feeds are replaced too, which keeps a
    // value on its own line.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return text;
}

std::string ShownKey(std::string key)
{
    // Works on a copy, so "maps_folder" reads "maps folder" in the text while the JSON keeps the
    // underscore.
    for (char& c : key)
        if (c == '_')
            c = ' ';
    return key;
}

bool IsContainer(Report::eKind kind)
{
    return kind == Report::eLIST || kind == Report::eOBJECT;
}

} // namespace

Report Report::Flag(bool value)
{
    Report report(eFLAG);
    // Flags share mNumber with numbers; mKind tells the writers whether to show 1 as a number or
    // as true.
    report.mNumber = value ? 1 : 0;
    return report;
}

Report Report::Number(long long value)
{
    Report report(eNUMBER);
    report.mNumber = value;
    return report;
}

Report Report::Text(const std::string& value)
{
    Report report(eTEXT);
    report.mText = value;
    return report;
}

Report Report::TextOrNull(const std::string& value)
{
    return value.empty() ? Null() : Text(value);
}

Report Report::TextList(const std::vector<std::string>& texts)
{
    Report list = List();
    for (const std::string& text : texts)
        list.Append(Text(text));
    return list;
}

Report& Report::Add(const std::string& key, Report value)
{
    // Keys are not compared with those already there: a key added twice is written twice.
    mFields.emplace_back(key, std::move(value));
    return *this;
}

Report& Report::AddFieldsOf(const Report& other)
{
    // Copies the fields with everything below them, so later changes to other do not reach this
    // report.
    mFields.insert(mFields.end(), other.mFields.begin(), other.mFields.end());
    return *this;
}

Report& Report::Append(Report value)
{
    mItems.push_back(std::move(value));
    return *this;
}

std::string JsonQuoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters and pass
        // through unchanged.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string Report::ToJson() const
{
    std::string out;
    WriteJson(out, 0);
    return out + "\n";
}

void Report::WriteJson(std::string& out, int depth) const
{
    switch (mKind) {
    case eNULL:
        out += "null";
        return;
    case eFLAG:
        out += mNumber ? "true" : "false";
        return;
    case eNUMBER:
        out += std::to_string(mNumber);
        return;
    case eTEXT:
        out += JsonQuoted(mText);
        return;
    case eLIST:
        // Members are written one level deeper than their brackets, and the closing bracket
        // returns to this node's own depth.
        WriteJsonSequence(out, depth, "[]", mItems.size(),
                          [&](size_t i) { mItems[i].WriteJson(out, depth + 1); });
        return;
    case eOBJECT:
        WriteJsonSequence(out, depth, "{}", mFields.size(), [&](size_t i) {
            const std::string& key = mFields[i].first;
            out += JsonQuoted(key) + ": ";
            mFields[i].second.WriteJson(out, depth + 1);
        });
        return;
    }
}

std::string Report::ScalarText() const
{
    switch (mKind) {
    case eNULL:
        return "(none)";
    case eFLAG:
        return mNumber ? "yes" : "no";
    case eNUMBER:
        return std::to_string(mNumber);
    default:
        // Texts end up here; WriteText handles lists and objects itself and does not ask for their
        // scalar text.
        return WithoutControlCharacters(mText);
    }
}

std::string Report::ToText() const
{
    std::string out;
    WriteText(out, 0);
    return out;
}

// Objects show one "key: value" line per scalar field and nest containers
// below their key; list items go one per line, objects in a list start with
// "- " so that their fields stay together.
void Report::WriteText(std::string& out, int indent) const
{
    const std::string margin(indent, ' ');
    if (mKind == eOBJECT) {
        for (const auto& field : mFields) {
            if (!IsContainer(field.second.mKind)) {
                out += margin + ShownKey(field.first) + ": " + field.second.ScalarText() + "\n";
            } else if (field.second.mFields.empty() && field.second.mItems.empty()) {
                // An empty container would write nothing below its key, so it is marked on the
                // key's own line.
                out += margin + ShownKey(field.first) + ": (none)\n";
            } else {
                out += margin + ShownKey(field.first) + ":\n";
                field.second.WriteText(out, indent + 2);
            }
        }
    } else if (mKind == eLIST) {
        for (const Report& item : mItems) {
            if (!IsContainer(item.mKind)) {
                out += margin + item.ScalarText() + "\n";
                continue;
            }
            // The item is written two columns further in, then the first two blanks after the
            // margin become "- ". With no margin, "  name: a" and "  id: 4" turn into "- name: a"
            // and "  id: 4", so the fields stay aligned.
            std::string nested;
            item.WriteText(nested, indent + 2);
            // An empty list or object leaves nested empty, and replace throws when its start lies
            // past the end of the string.
            if (nested.size() >= margin.size() + 2)
                nested.replace(margin.size(), 2, "- ");
            out += nested;
        }
    } else {
        out += margin + ScalarText() + "\n";
    }
}

std::string Counted(long long count, const std::string& noun)
{
    // Zero takes the "s" as well: "0 files", "1 file", "2 files".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}
