#include "SevenZipListing.h"

#include <cstring>

namespace {

// 7zr prints a 19-character date and time, a blank, the five-character
// attribute column (directory, read-only, hidden, system, archive; a dot
// for each flag not set), then the size, compressed size and name fields.
constexpr size_t kAttributeColumn = 20;
constexpr size_t kAttributeWidth = 5;
constexpr char kAttributeFlags[] = "DRHSA";
constexpr size_t kFieldsStart = kAttributeColumn + kAttributeWidth;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsSpace(char c)
{
    return IsBlank(c) || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsAttributeColumn(const char* column)
{
    for (size_t i = 0; i < kAttributeWidth; ++i)
        if (column[i] != '.' && column[i] != kAttributeFlags[i])
            return false;
    return true;
}

// Reads a decimal number the way "%d" does (leading white space, a sign,
// at least one digit), without its overflow for sizes beyond 2 GB.
bool SkipNumber(const char*& text)
{
    const char* p = text;
    while (IsSpace(*p))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    while (*p >= '0' && *p <= '9')
        ++p;
    text = p;
    return true;
}

// Finds the next word the way "%s" does; null when only white space is left.
const char* FindWord(const char* text)
{
    while (IsSpace(*text))
        ++text;
    return *text ? text : nullptr;
}

// The first word after the size, or after size and compressed size when both
// are there (solid 7z archives leave the compressed size of most files blank).
const char* FindFirstNameWord(const char* fields)
{
    const char* p = fields;
    if (!SkipNumber(p))
        return nullptr;
    const char* afterSize = p;
    if (SkipNumber(p)) {
        if (const char* word = FindWord(p))
            return word;
    }
    return FindWord(afterSize);
}

} // namespace

const char* ParseListingLine(const char* line, e7Z_ARCHIVE_ENTRY_TYPE* type)
{
    if (std::strlen(line) <= kFieldsStart || !IsBlank(line[kAttributeColumn - 1]) || !IsBlank(line[kFieldsStart]))
        return nullptr;
    const char* attributes = line + kAttributeColumn;
    if (!IsAttributeColumn(attributes))
        return nullptr;
    // Hidden and system entries are desktop junk such as Thumbs.db.
    if (attributes[2] == 'H' || attributes[3] == 'S')
        return nullptr;

    const char* fields = line + kFieldsStart;
    const char* word = FindFirstNameWord(fields);
    if (!word)
        return nullptr;
    // A name that begins with digits lost them to the number reading when the
    // compressed size is blank (2fort.bsp): step back over them.
    const char* name = word;
    while (name > fields && !IsBlank(name[-1]))
        --name;
    *type = attributes[0] == 'D' ? e7Z_ENTRY_FOLDER : e7Z_ENTRY_FILE;
    return name;
}
