// The string and path operations of CorOSServices: portable, no OS calls.
#include "CorOSServices.h"

#include <cstring>
#include <string>

#include "OwnedString.h"

// Cuts at the last separator and drops it: "a.b.c" split at '.' gives "a.b" and "c". Each output
// is null or a new[] array that the caller releases with delete[].
int CorOSServices::SplitBySeparator(const char* text, char separator, char** first, char** second)
{
    if (!text || !first || !second)
        return eTEXT_NULL_ARGUMENT;
    *first = nullptr;
    *second = nullptr;

    const char* last = std::strrchr(text, separator);
    // For '\0' strrchr finds the terminator, and last + 1 would then point past the text. Uncut
    // text goes whole to second; empty text leaves both outputs null.
    if (separator == '\0' || !last) {
        if (*text)
            *second = NewStringCopy(text);
        return eTEXT_DONE;
    }
    // A leading separator leaves first null, while a trailing one makes second an empty string,
    // not null.
    if (last > text)
        *first = NewStringCopy(std::string(text, last));
    *second = NewStringCopy(last + 1);
    return eTEXT_DONE;
}

int CorOSServices::SplitPath(const char* path, char** folder, char** file)
{
    if (!path)
        return eTEXT_NULL_ARGUMENT;
    if (!folder || !file)
        return eTEXT_NULL_OUTPUT;
    return SplitBySeparator(path, '\\', folder, file);
}

int CorOSServices::SplitFileFromExtension(const char* name, char** stem, char** extension)
{
    // A name without a dot comes back as the extension, with a null stem.
    return SplitBySeparator(name, '.', stem, extension);
}

int CorOSServices::AppendWithSeparator(const char* first, const char* second, char separator, char** out)
{
    if (!first || !second)
        return eTEXT_NULL_ARGUMENT;
    if (!out)
        return eTEXT_NULL_OUTPUT;
    std::string joined = first;
    // "a\" and "a" both join with "b" to "a\b"; an empty first part gets no separator, so the
    // result is not rooted by accident.
    if (!joined.empty() && joined.back() != separator)
        joined += separator;
    joined += second;
    *out = NewStringCopy(joined);
    return eTEXT_DONE;
}

int CorOSServices::MakePath(const char* folder, const char* name, char** out)
{
    return AppendWithSeparator(folder, name, '\\', out);
}

int CorOSServices::AppendFileToExtension(const char* stem, const char* extension, char** out)
{
    return AppendWithSeparator(stem, extension, '.', out);
}
