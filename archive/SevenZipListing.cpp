/*
 * Turns the text of a 7zr listing into entries that refer back to it by offset, copying no names.
 * The main loop takes one line at a time and keeps two states: whether the previous line held the
 * column titles, and whether a table is open. A dashed line sets the column positions, against
 * which the following lines are checked and cut until the next dashed line.
 */
#include "SevenZipListing.h"

#include <cstring>

namespace {

// Date and time, attributes, size, compressed size, name.
constexpr size_t kColumnCount = 5;
constexpr size_t kAttributes = 1;
constexpr size_t kName = 4;
// Directory, read-only, hidden, system, archive; a dot for each flag not set.
constexpr char kAttributeFlags[] = "DRHSA";
// 5, without the terminating null.
constexpr size_t kAttributeWidth = sizeof kAttributeFlags - 1;
const char* const kColumnTitles[] = {"Date", "Time", "Attr", "Size", "Compressed", "Name"};

struct Line {
    const char* text;
    size_t length;
};

struct Columns {
    size_t start[kColumnCount];
    size_t end[kColumnCount];
};

// "------------------- ----- ------------ ------------  --------": one dash
// run per column.
bool ReadSeparator(Line line, Columns& columns)
{
    size_t count = 0;
    for (size_t i = 0; i < line.length;) {
        if (line.text[i] == ' ') {
            ++i;
            continue;
        }
        if (line.text[i] != '-' || count == kColumnCount)
            return false;
        columns.start[count] = i;
        while (i < line.length && line.text[i] == '-')
            ++i;
        // The sample line above gives starts 0, 20, 26, 39, 53 and ends 19, 25, 38, 51, 61.
        columns.end[count++] = i;
    }
    // The attribute column must be exactly 5 wide (25 - 20 in the sample), since IsAttributeColumn
    // reads that many characters without a length.
    return count == kColumnCount && columns.end[kAttributes] - columns.start[kAttributes] == kAttributeWidth;
}

bool IsColumnTitleLine(Line line)
{
    size_t i = 0;
    for (const char* title : kColumnTitles) {
        while (i < line.length && line.text[i] == ' ')
            ++i;
        const size_t titleLength = std::strlen(title);
        if (line.length - i < titleLength || std::memcmp(line.text + i, title, titleLength) != 0)
            return false;
        i += titleLength;
        // A title must end at a blank or the line's end, so "Sizes" does not pass for "Size".
        if (i < line.length && line.text[i] != ' ')
            return false;
    }
    while (i < line.length && line.text[i] == ' ')
        ++i;
    return i == line.length;
}

bool IsAttributeColumn(const char* column)
{
    // A flag letter counts only at its own position: "D...." and "....A" pass, "A...." does not.
    for (size_t i = 0; i < kAttributeWidth; ++i)
        if (column[i] != '.' && column[i] != kAttributeFlags[i])
            return false;
    return true;
}

bool IsBlankOrDigits(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (text[i] != ' ' && (text[i] < '0' || text[i] > '9'))
            return false;
    return true;
}

bool ReadEntry(Line line, const Columns& columns, ListingEntry& entry)
{
    const size_t nameColumn = columns.start[kName];
    const size_t attributeColumn = columns.start[kAttributes];
    // A line longer than the name column also covers the columns before it, so the reads below
    // stay in bounds. The attribute column is never column 0, because the date's dashes precede
    // it.
    if (line.length <= nameColumn || line.text[attributeColumn - 1] != ' ')
        return false;
    const char* attributes = line.text + attributeColumn;
    if (!IsAttributeColumn(attributes) || attributes[2] == 'H' || attributes[3] == 'S')
        return false;
    // The size fields and the blanks up to the name.
    const size_t sizesStart = columns.end[kAttributes];
    // Blanks are accepted because a size field may be empty.
    if (!IsBlankOrDigits(line.text + sizesStart, nameColumn - sizesStart))
        return false;
    entry.nameStart = nameColumn;
    entry.nameLength = line.length - nameColumn;
    entry.type = attributes[0] == 'D' ? e7Z_ENTRY_FOLDER : e7Z_ENTRY_FILE;
    return true;
}

} // namespace

std::vector<ListingEntry> ReadSevenZipListing(const char* text, size_t length)
{
    std::vector<ListingEntry> entries;
    Columns columns = {};
    bool afterTitles = false;
    bool inTable = false;
    for (size_t start = 0; start < length;) {
        const char* lineBreak = static_cast<const char*>(std::memchr(text + start, '\n', length - start));
        const size_t end = lineBreak ? static_cast<size_t>(lineBreak - text) : length;
        Line line = {text + start, end - start};
        // Dropped so that a CRLF listing does not leave a carriage return at the end of names.
        if (line.length > 0 && line.text[line.length - 1] == '\r')
            --line.length;

        // A separator right below the column titles opens a table, even
        // inside an imitated one that a comment left open; any other closes it.
        Columns separator;
        ListingEntry entry;
        if (ReadSeparator(line, separator)) {
            inTable = afterTitles;
            if (inTable) {
                columns = separator;
                entries.clear();
            }
        } else if (inTable && ReadEntry(line, columns, entry)) {
            // ReadEntry counts from the start of the line; callers need the offset in the whole
            // text.
            entry.nameStart += start;
            entries.push_back(entry);
        }
        // Set after the separator check, which must see the state of the previous line.
        afterTitles = IsColumnTitleLine(line);
        // For a last line without a line break, end is length, so this ends the loop.
        start = end + 1;
    }
    return entries;
}
