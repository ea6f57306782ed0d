#include "CommandLineArguments.h"

namespace {

bool NeedsQuotes(const std::string& text)
{
    return text.empty() || text.find_first_of(" \t\"") != std::string::npos;
}

// "text" by the rules of CommandLineToArgvW, with forceQuotes for a secret,
// whose log line must look the same whatever it holds.
std::string Quoted(const std::string& text, bool forceQuotes)
{
    if (!forceQuotes && !NeedsQuotes(text))
        return text;
    size_t end = text.size();
    while (end > 0 && text[end - 1] == '\\')
        --end;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++backslashes;
        } else if (c == '"') {
            quoted.append(backslashes + 1, '\\');
            backslashes = 0;
        } else {
            backslashes = 0;
        }
        quoted += c;
    }
    // Backslashes before the closing quote would escape it: the trailing
    // ones come after it, outside, where they are taken literally.
    quoted.append(1, '"').append(text, end, std::string::npos);
    return quoted;
}

} // namespace

std::string QuotedArgument(const std::string& text)
{
    return Quoted(text, false);
}

ProgramCommandLine::ProgramCommandLine(const std::string& programPath)
    : mProgram(programPath), mText(Quoted(programPath, true)), mLogged(mText), mRefused(programPath.empty())
{
}

ProgramCommandLine& ProgramCommandLine::Add(const std::string& argument)
{
    const std::string quoted = QuotedArgument(argument);
    mText += " " + quoted;
    mLogged += " " + quoted;
    return *this;
}

ProgramCommandLine& ProgramCommandLine::AddSecret(const std::string& secret, const std::string& prefix)
{
    mText += " " + Quoted(prefix + secret, true);
    mLogged += " " + Quoted(prefix + "***", true);
    return *this;
}
