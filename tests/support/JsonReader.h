#pragma once

#include <map>
#include <string>
#include <vector>

// A JSON document read back, for tests of programs that write JSON. Strict
// enough to catch malformed output: anything that is not one complete value
// (surrounding blanks aside) reads as invalid.
struct JsonValue {
    enum eKind { eINVALID, eNULL, eFLAG, eNUMBER, eTEXT, eLIST, eOBJECT };
    eKind kind = eINVALID;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> fields;

    // The field of that name, or an invalid value.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const;
};

JsonValue ReadJson(const std::string& document);
