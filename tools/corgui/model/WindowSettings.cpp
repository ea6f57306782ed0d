/*
 * Turns the window's remembered state into "key=value" lines and back. Reading starts from the
 * defaults and replaces a place or a sort order only when its whole value parses; unknown keys are
 * passed over. Writer and reader share the same keys and number formats, so a change on one side
 * needs its match on the other.
 */
#include "WindowSettings.h"

#include <cstdlib>
#include <sstream>

namespace {

bool ReadNumber(const std::string& text, int& number)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol stops at the first character it cannot use: "12x" leaves end at the x and is refused.
    // A number too large for long comes back as its limit, which the range check refuses.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < -100000 || value > 100000)
        return false;
    number = static_cast<int>(value);
    return true;
}

// "column,descending", as Text writes it.
bool ReadOrder(const std::string& text, SortOrder& order)
{
    const size_t comma = text.find(',');
    int column = 0, descending = 0;
    if (comma == std::string::npos || !ReadNumber(text.substr(0, comma), column) ||
        !ReadNumber(text.substr(comma + 1), descending))
        return false;
    // Reached only when both parts have parsed, so "2,1" gives column 2 descending, while "2"
    // leaves order untouched.
    order = {column, descending != 0};
    return true;
}

std::string OrderText(const SortOrder& order)
{
    return std::to_string(order.column) + "," + (order.descending ? "1" : "0");
}

} // namespace

std::string WindowSettings::Text() const
{
    std::string text;
    if (placed)
        text += "place=" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) + "," +
                std::to_string(height) + "\nmaximized=" + (maximized ? "1" : "0") + "\n";
    text += "user=" + user + "\n";
    text += "installations=" + OrderText(installations) + "\n";
    text += "maps=" + OrderText(maps) + "\n";
    return text;
}

WindowSettings WindowSettings::FromText(const std::string& text)
{
    WindowSettings settings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline cuts at the line feed only; a carriage return left behind would make "1\r"
        // differ from "1" below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // Split at the first equals sign, so a value may hold further ones.
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "place") {
            std::istringstream parts(value);
            std::string part[4];
            int number[4] = {};
            bool read = true;
            for (int index = 0; index < 4; ++index)
                read = std::getline(parts, part[index], ',') && ReadNumber(part[index], number[index]) && read;
            // Nothing is stored unless all four numbers read and the size is above 0; left and top
            // may be negative.
            if (read && number[2] > 0 && number[3] > 0) {
                settings.placed = true;
                settings.left = number[0];
                settings.top = number[1];
                settings.width = number[2];
                settings.height = number[3];
            }
        } else if (key == "maximized") {
            settings.maximized = value == "1";
        } else if (key == "user") {
            settings.user = value;
        } else if (key == "installations") {
            ReadOrder(value, settings.installations);
        } else if (key == "maps") {
            ReadOrder(value, settings.maps);
        }
    }
    return settings;
}
