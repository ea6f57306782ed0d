#include "FieldSource.h"

#include "UrlName.h"

namespace {

// Without the blanks and the quotes that a pasted path or address may bring.
std::string Trimmed(const std::string& text)
{
    const char* around = " \t\r\n\"";
    const size_t first = text.find_first_not_of(around);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(around) - first + 1);
}

bool IsWindowsPath(const std::string& text)
{
    const bool drive = text.size() > 2 && text[1] == ':' && (text[2] == '\\' || text[2] == '/');
    return drive || text.rfind("\\\\", 0) == 0;
}

} // namespace

FieldSource SourceOfField(const std::string& typed)
{
    const std::string text = Trimmed(typed);
    FieldSource field;
    if (text.empty() || IsWebAddress(text) || IsWindowsPath(text)) {
        field.source = text;
        return field;
    }
    const size_t scheme = text.find("://");
    if (scheme != std::string::npos) {
        field.refusal = "Could not download " + text + ": only http:// and https:// addresses can be downloaded, not " +
                        text.substr(0, scheme + 3) + " ones.";
        return field;
    }
    field.source = "http://" + text;
    return field;
}
