#pragma once

#include <string>
#include <utility>
#include <vector>

// What a command shows, as a small tree of values, written either as one JSON
// document (for scripts) or as indented "key: value" text (for people).
// Portable, no OS calls.
class Report {
public:
    enum eKind { eNULL, eFLAG, eNUMBER, eTEXT, eLIST, eOBJECT };

    static Report Null() { return Report(eNULL); }
    static Report Flag(bool value);
    static Report Number(long long value);
    static Report Text(const std::string& value);
    // Null for an empty text: the library gives "" for a value it does not have.
    static Report TextOrNull(const std::string& value);
    static Report List() { return Report(eLIST); }
    // A list of the texts, in order.
    static Report TextList(const std::vector<std::string>& texts);
    static Report Object() { return Report(eOBJECT); }

    // Adds a field to an object (keys are written as given, in this order)
    // or an item to a list; returns *this.
    Report& Add(const std::string& key, Report value);
    Report& Append(Report value);
    // Adds every field of another object, in its order; returns *this.
    Report& AddFieldsOf(const Report& other);

    // The JSON document, ending in a line feed; texts are UTF-8 already.
    std::string ToJson() const;
    // Keys with '_' shown as blanks; null as "(none)", flags as yes or no,
    // control characters in texts as '?'.
    std::string ToText() const;

private:
    explicit Report(eKind kind) : mKind(kind) {}

    void WriteJson(std::string& out, int depth) const;
    void WriteText(std::string& out, int indent) const;
    std::string ScalarText() const;

    eKind mKind;
    long long mNumber = 0;
    std::string mText;
    std::vector<std::pair<std::string, Report>> mFields; // objects
    std::vector<Report> mItems;                          // lists
};

// The text as a JSON string literal, quotes included; control characters,
// quotes and backslashes escaped, other bytes unchanged.
std::string JsonQuoted(const std::string& text);

// The count with its noun in the number the count asks for: "1 installation",
// "2 installations". Takes nouns that add an "s".
std::string Counted(long long count, const std::string& noun);
