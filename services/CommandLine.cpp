/*
 * Builds cmd lines out of checked pieces and runs them, one at a time or many in a single start of
 * cmd. A command carries the text that runs, the text that is logged and a refusal flag: one
 * unsafe argument sets the flag, no later argument clears it, and the command is not started. A
 * batch first tries a temporary command file, then falls back to lines joined with "&" and cut at
 * the length limit. Both ways pass over refused or overlong commands, yet the index ranges
 * reported to the callback cover the whole batch.
 */
#include "CommandLine.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "AsciiCase.h"
#include "CorOSServices.h"
#include "FolderTree.h"
#include "ProcessStart.h"

namespace {

// Names that the child cmd sees when this process's environment does not
// hold them: those cmd fills in itself (PROMPT among them, set at its start)
// and the one the library adds to every child's environment.
const char* const kDynamicVariables[] = {"CD",         "DATE",          "TIME",       "RANDOM",
                                         "ERRORLEVEL", "CMDEXTVERSION", "CMDCMDLINE", "HIGHESTNUMANODENUMBER",
                                         "PROMPT",     "NoDefaultCurrentDirectoryInExePath"};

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
    // A quote inside the text would close the pair that AddQuoted puts around it, and cmd would
    // read the rest as command text.
    if (text.find('"') != std::string::npos)
        return false;
    // A closing percent sign is tried again as an opening one, because cmd leaves an unknown name
    // as it stands. In "a%b%TEMP%" the name "b" is unknown, so the second sign opens "TEMP", and
    // the text is refused if the lookup knows that name.
    for (size_t open = text.find('%'); open != std::string::npos;) {
        const size_t close = text.find('%', open + 1);
        if (close == std::string::npos)
            return true;
        const std::string reference = text.substr(open + 1, close - open - 1);
        // What follows a colon only modifies the value: of "%PATH:~0,3%" just "PATH" is looked up.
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
    // A program line begins with a quote, which cmd may strip together with the last one; the
    // outer pair is there to be stripped instead. Other lines begin with a command word and need
    // none.
    return mIsProgram ? "cmd /c \"" + text + "\"" : "cmd /c " + text;
}

CommandLine& CommandLine::Add(const std::string& text)
{
    // The text goes in unchecked and unquoted, so paths and other variable text belong in
    // AddQuoted.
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
    // The prefix stands inside the quotes here, unlike in AddQuoted: prefix "-p" with text "abc"
    // runs as "-pabc" in quotes and is logged as "-p***".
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
    return folder.empty() ? eCOMMAND_REFUSED : RunIn(folder.c_str(), wait);
}

int CommandLine::RunIn(const char* currentFolder, int wait) const
{
    if (mRefused)
        return eCOMMAND_REFUSED;
    std::string commandLine = Whole(mText);
    const std::string logged = Whole(mLogged);
    return RunCommandInFolder(&commandLine[0], wait, mHasSecret ? logged.c_str() : nullptr, currentFolder);
}

size_t CommandLine::Length() const
{
    return Whole(mText).size();
}

namespace {

bool IsRunnable(const CommandLine& command)
{
    return !command.IsRefused() && command.Length() <= kMaxCommandLineLength;
}

// "cmd /c "a & b"": cmd takes off the outer pair of quotes of a line with
// more than two, as it does for a single program line.
const char kJoined[] = " & ";
const size_t kJoinedLineFrame = std::strlen("cmd /c \"\"");

} // namespace

bool CommandBatch::Add(const CommandLine& command)
{
    // A command that cannot run is kept too, so that indexes in the batch match the order of the
    // Add calls.
    mCommands.push_back(command);
    return IsRunnable(command);
}

void CommandBatch::Run(const StartEnded& ended)
{
    if (RunAsCommandFile())
        ended(0, mCommands.size());
    else
        RunJoined(ended);
    mCommands.clear();
}

void CommandBatch::RunJoined(const StartEnded& ended) const
{
    // The stretch from first up to i is what the next start takes; length is what its joined line
    // would measure, starting at 9 for the frame. Commands of 20 and 30 characters make 9 + 20 + 3
    // + 30 = 62.
    size_t first = 0;
    size_t length = kJoinedLineFrame;
    size_t runnable = 0;
    for (size_t i = 0; i < mCommands.size(); ++i) {
        if (!IsRunnable(mCommands[i]))
            continue;
        const size_t added = (runnable ? std::strlen(kJoined) : 0) + mCommands[i].mText.size();
        // Without the check on runnable, a command too long for the joined frame would be put off
        // forever.
        if (runnable && length + added > kMaxCommandLineLength) {
            Start(first, i);
            ended(first, i);
            first = i;
            length = kJoinedLineFrame;
            runnable = 0;
            // Steps back so that the loop meets this command again, now as the first of a new
            // line.
            --i;
            continue;
        }
        length += added;
        ++runnable;
    }
    if (first < mCommands.size()) {
        Start(first, mCommands.size());
        ended(first, mCommands.size());
    }
}

namespace {

// A command file of the library's own in the temporary folder, deleted
// when it goes out of scope.
class CommandFile {
public:
    CommandFile()
    {
        static std::atomic<unsigned> counter{0};
        const char* temp = CorOSServices::GetTempFolder();
        // The process id and the counter keep names apart between processes and between threads.
        // Without a temporary folder the path stays empty and Write fails.
        if (temp)
            mPath = std::string(temp) + "\\corworks-" + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(++counter) + ".cmd";
    }
    ~CommandFile()
    {
        if (!mPath.empty())
            std::remove(mPath.c_str());
    }
    CommandFile(const CommandFile&) = delete;
    CommandFile& operator=(const CommandFile&) = delete;

    // In a command file cmd reads "%%" as one percent sign and expands
    // nothing else, so every percent sign is doubled. False when the file
    // cannot be written.
    bool Write(const std::vector<std::string>& commands) const
    {
        if (mPath.empty() || !IsCommandLineSafe(mPath))
            return false;
        std::string text = "@echo off\r\n";
        for (const std::string& command : commands) {
            for (const char c : command)
                text += c == '%' ? std::string("%%") : std::string(1, c);
            text += "\r\n";
        }
        // Binary mode keeps the line ends as written; text mode would turn each "\r\n" into
        // "\r\r\n".
        FILE* file = std::fopen(mPath.c_str(), "wb");
        if (!file)
            return false;
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // The file is closed whether or not the write succeeded, and buffered text that fails to
        // reach the disk shows up only here.
        return std::fclose(file) == 0 && written;
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

} // namespace

bool CommandBatch::RunAsCommandFile() const
{
    std::vector<std::string> commands;
    std::vector<std::string> logged;
    size_t joinedLength = kJoinedLineFrame;
    for (const CommandLine& command : mCommands) {
        if (!IsRunnable(command))
            continue;
        // cmd reads a command file in the console's code page, the library
        // writes in the ANSI one: only plain ASCII reads back the same.
        if (!IsAscii(command.mText))
            return false;
        joinedLength += (commands.empty() ? 0 : std::strlen(kJoined)) + command.mText.size();
        commands.push_back(command.mText);
        logged.push_back(command.Whole(command.mLogged));
    }
    // What fits on one line needs no file.
    if (joinedLength <= kMaxCommandLineLength)
        return false;
    // Lives until the function returns, so the file is still there while cmd reads it.
    const CommandFile file;
    if (!file.Write(commands))
        return false;
    std::string commandLine = "cmd /c \"" + file.Path() + "\"";
    RunCommandsInFolder(&commandLine[0], 1, logged, nullptr);
    return true;
}

void CommandBatch::Start(size_t first, size_t end) const
{
    std::vector<const CommandLine*> runnable;
    for (size_t i = first; i < end; ++i)
        if (IsRunnable(mCommands[i]))
            runnable.push_back(&mCommands[i]);
    if (runnable.empty())
        return;
    // A lone command runs through its own line, without the joined frame.
    if (runnable.size() == 1) {
        runnable.front()->Run(1);
        return;
    }
    std::string joined;
    std::vector<std::string> logged;
    for (const CommandLine* command : runnable) {
        joined += (joined.empty() ? "" : kJoined) + command->mText;
        logged.push_back(command->Whole(command->mLogged));
    }
    std::string commandLine = "cmd /c \"" + joined + "\"";
    RunCommandsInFolder(&commandLine[0], 1, logged, nullptr);
}

int RunCommandOnPaths(const std::string& command, std::initializer_list<std::string> paths, int wait)
{
    CommandLine line(command);
    for (const std::string& path : paths)
        line.AddQuoted(path);
    return line.Run(wait);
}

void MakeFolderUnlessThere(const std::string& folder)
{
    MakeFoldersUnlessThere({folder});
}

void MakeFoldersUnlessThere(const std::vector<std::string>& folders)
{
    CommandBatch mkdirs;
    // Nothing is reported back, not even a path that AddQuoted refuses, so a caller that depends
    // on a folder has to look for it afterwards.
    for (const std::string& folder : folders)
        if (!IsExistingFolder(folder))
            mkdirs.Add(CommandLine("mkdir").AddQuoted(folder));
    mkdirs.Run([](size_t, size_t) {});
}
