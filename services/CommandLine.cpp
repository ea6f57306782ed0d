#include "CommandLine.h"

#include <cctype>

#include "CorOSServices.h"
#include "ProcessStart.h"

namespace {

// Names that cmd fills in itself when the environment does not hold them.
const char* const kDynamicVariables[] = {"CD",         "DATE",          "TIME",      "RANDOM",
                                         "ERRORLEVEL", "CMDEXTVERSION", "CMDCMDLINE", "HIGHESTNUMANODENUMBER"};

bool EqualsIgnoringCase(const std::string& text, const char* upper)
{
    size_t i = 0;
    for (; i < text.size() && upper[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i])
            return false;
    return i == text.size() && !upper[i];
}

bool IsExpandedName(const std::string& name, const VariableLookup& lookup)
{
    if (name.empty())
        return false;
    for (const char* dynamic : kDynamicVariables)
        if (EqualsIgnoringCase(name, dynamic))
            return true;
    return lookup(name);
}

} // namespace

bool IsCommandLineSafe(const std::string& text, const VariableLookup& lookup)
{
    if (text.find('"') != std::string::npos)
        return false;
    for (size_t open = text.find('%'); open != std::string::npos;) {
        const size_t close = text.find('%', open + 1);
        if (close == std::string::npos)
            return true;
        const std::string reference = text.substr(open + 1, close - open - 1);
        if (IsExpandedName(reference.substr(0, reference.find(':')), lookup))
            return false;
        open = close;
    }
    return true;
}

CommandLine::CommandLine(const std::string& command) : mText(command), mLogged(command) {}

CommandLine CommandLine::ForProgram(const std::string& programPath)
{
    CommandLine line;
    line.mIsProgram = true;
    line.mText = line.mLogged = "\"" + programPath + "\"";
    line.mRefused = programPath.empty() || !IsCommandLineSafe(programPath);
    return line;
}

std::string CommandLine::Whole(const std::string& text) const
{
    return mIsProgram ? "cmd /c \"" + text + "\"" : "cmd /c " + text;
}

CommandLine& CommandLine::Add(const std::string& text)
{
    mText += " " + text;
    mLogged += " " + text;
    return *this;
}

CommandLine& CommandLine::AddQuoted(const std::string& text, const std::string& prefix)
{
    mRefused = mRefused || !IsCommandLineSafe(text);
    return Add(prefix + "\"" + text + "\"");
}

CommandLine& CommandLine::AddSecret(const std::string& text, const std::string& prefix)
{
    mRefused = mRefused || !IsCommandLineSafe(text);
    mHasSecret = true;
    mText += " \"" + prefix + text + "\"";
    mLogged += " \"" + prefix + "***\"";
    return *this;
}

int CommandLine::Run(int wait) const
{
    return RunIn(nullptr, wait);
}

int CommandLine::RunInScratchFolder(int wait) const
{
    const std::string folder = EmptyScratchFolder();
    return folder.empty() ? kCommandRefused : RunIn(folder.c_str(), wait);
}

int CommandLine::RunIn(const char* currentFolder, int wait) const
{
    if (mRefused)
        return kCommandRefused;
    std::string commandLine = Whole(mText);
    const std::string logged = Whole(mLogged);
    return RunCommandInFolder(&commandLine[0], wait, mHasSecret ? logged.c_str() : nullptr, currentFolder);
}

size_t CommandLine::Length() const
{
    return Whole(mText).size();
}

int RunCommandOnPaths(const std::string& command, std::initializer_list<std::string> paths, int wait)
{
    CommandLine line(command);
    for (const std::string& path : paths)
        line.AddQuoted(path);
    return line.Run(wait);
}
