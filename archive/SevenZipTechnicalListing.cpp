/*
 * Reads 7zr's technical listing, a block of "Key = value" lines for each entry, into a vector of
 * entries. The text is cut into lines, the last separator line marks where the entries begin, and
 * from there a Path line opens an entry that the following properties fill. Names and modification
 * times are kept as offsets and lengths, so the caller needs the same text to read them.
 */
#include "SevenZipTechnicalListing.h"

#include <cstring>

namespace {

// Points into the listing and is not null-terminated, so length has to bound every read.
struct Line {
    const char* text;
    size_t start; // in the whole listing
    size_t length;
};

struct Property {
    const char* key;
    size_t keyLength;
    const char* value;
    size_t valueStart; // in the whole listing
    size_t valueLength;
};

// The lines of the listing, without their line breaks.
std::vector<Line> LinesOf(const char* text, size_t length)
{
    std::vector<Line> lines;
    // "a\r\nb" gives "a" at 0 and "b" at 3. A line break at the very end adds no empty line.
    for (size_t start = 0; start < length;) {
        const char* lineBreak = static_cast<const char*>(std::memchr(text + start, '\n', length - start));
        const size_t end = lineBreak ? static_cast<size_t>(lineBreak - text) : length;
        Line line = {text + start, start, end - start};
        if (line.length > 0 && line.text[line.length - 1] == '\r')
            --line.length;
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Exactly ten dashes; a longer or shorter row does not count.
bool IsEntriesSeparator(const Line& line)
{
    static const char kSeparator[] = "----------";
    return line.length == sizeof kSeparator - 1 && std::memcmp(line.text, kSeparator, line.length) == 0;
}

// "Key = value", or "Key =" when a tool took off the blank after an empty
// value. The key is what stands before the first " = ".
bool ReadProperty(const Line& line, Property& property)
{
    // Stopping at the first " = " leaves later ones to the value: "Path = a = b" has its key end
    // at 4 and its value "a = b" start at 7.
    size_t equals = 0;
    for (; equals + 2 < line.length; ++equals)
        if (line.text[equals] == ' ' && line.text[equals + 1] == '=' && line.text[equals + 2] == ' ')
            break;
    size_t valueAt = equals + 3;
    // No " = " was found, so only a line ending in " =" still counts: "CRC =" gives the key "CRC"
    // and an empty value at 5.
    if (equals + 2 >= line.length) {
        if (line.length < 2 || line.text[line.length - 2] != ' ' || line.text[line.length - 1] != '=')
            return false;
        equals = line.length - 2;
        valueAt = line.length;
    }
    if (equals == 0)
        return false;
    property = {line.text, equals, line.text + valueAt, line.start + valueAt, line.length - valueAt};
    return true;
}

bool IsKey(const Property& property, const char* key)
{
    return property.keyLength == std::strlen(key) && std::memcmp(property.key, key, property.keyLength) == 0;
}

bool IsValue(const Property& property, const char* value)
{
    return property.valueLength == std::strlen(value) && std::memcmp(property.value, value, property.valueLength) == 0;
}

// Decimal digits only, and no more than a 64-bit size holds.
bool ReadSize(const Property& property, unsigned long long& size)
{
    // Any 19 digits fit into 64 bits, while 20 may not, so the sum below cannot overflow.
    if (property.valueLength == 0 || property.valueLength > 19)
        return false;
    // A bad character further on leaves a partial number here, so size counts only when the result
    // is true.
    size = 0;
    for (size_t i = 0; i < property.valueLength; ++i) {
        const char c = property.value[i];
        if (c < '0' || c > '9')
            return false;
        size = size * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

// Eight hexadecimal digits.
bool ReadCrc(const Property& property, uint32_t& crc)
{
    if (property.valueLength != 8)
        return false;
    crc = 0;
    for (size_t i = 0; i < property.valueLength; ++i) {
        const char c = property.value[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        // Each digit moves the earlier ones up by four bits: "0000001F" gives 31.
        crc = crc << 4 | static_cast<uint32_t>(digit);
    }
    return true;
}

// The Windows flags come first, as letters up to the first blank ("HA",
// "D", " -rw-r--r--" for none, "D drwxr-xr-x" beside Unix modes).
void ReadAttributes(const Property& property, TechnicalListingEntry& entry)
{
    const char* flags = property.value;
    const char* blank = static_cast<const char*>(std::memchr(flags, ' ', property.valueLength));
    // Letters after the blank must not count: a Unix mode such as "-rwSr--r--" holds an S that
    // does not mean a system file. With a blank in front the length is 0 and no flag is found.
    const size_t length = blank ? static_cast<size_t>(blank - flags) : property.valueLength;
    const auto has = [&](char flag) { return std::memchr(flags, flag, length) != nullptr; };
    // Only ever sets the folder type, so a "Folder = +" read earlier is not undone by attributes
    // without a D.
    if (has('D'))
        entry.type = e7Z_ENTRY_FOLDER;
    entry.hiddenOrSystem = has('H') || has('S');
}

void ReadInto(const Property& property, TechnicalListingEntry& entry)
{
    if (IsKey(property, "Folder")) {
        if (IsValue(property, "+"))
            entry.type = e7Z_ENTRY_FOLDER;
    } else if (IsKey(property, "Size")) {
        entry.hasSize = ReadSize(property, entry.size);
    } else if (IsKey(property, "CRC")) {
        entry.hasCrc = ReadCrc(property, entry.crc);
    } else if (IsKey(property, "Encrypted")) {
        entry.encrypted = IsValue(property, "+");
    } else if (IsKey(property, "Attributes")) {
        ReadAttributes(property, entry);
    } else if (IsKey(property, "Modified")) {
        entry.modifiedStart = property.valueStart;
        entry.modifiedLength = property.valueLength;
    }
}

} // namespace

std::vector<TechnicalListingEntry> ReadSevenZipTechnicalListing(const char* text, size_t length)
{
    std::vector<TechnicalListingEntry> entries;
    const std::vector<Line> lines = LinesOf(text, length);
    size_t first = lines.size();
    // Searched from the end, so an equal line in text before the entries, such as an archive
    // comment, does not begin them. Without a separator first stays at the end and the result is
    // empty.
    for (size_t i = lines.size(); i > 0; --i)
        if (IsEntriesSeparator(lines[i - 1])) {
            first = i;
            break;
        }
    bool inEntry = false;
    TechnicalListingEntry entry = {};
    // Drops an entry with an empty name. Clearing inEntry makes a second call harmless, as when a
    // blank line is followed by the next Path.
    const auto finish = [&] {
        if (inEntry && entry.nameLength > 0)
            entries.push_back(entry);
        inEntry = false;
    };
    for (size_t i = first; i < lines.size(); ++i) {
        Property property;
        if (lines[i].length == 0) {
            finish();
        } else if (ReadProperty(lines[i], property)) {
            if (IsKey(property, "Path")) {
                finish();
                // Cleared so that a size, checksum or flag of the entry before does not carry over
                // to one that lacks it.
                entry = {};
                entry.nameStart = property.valueStart;
                entry.nameLength = property.valueLength;
                entry.type = e7Z_ENTRY_FILE;
                inEntry = true;
            } else if (inEntry) {
                ReadInto(property, entry);
            }
        }
    }
    // The last entry may end with the text, without a blank line to close it.
    finish();
    return entries;
}
